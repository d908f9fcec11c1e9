#pragma once

#include "support/json/json.h"
#include "support/rest/http_request_options.h"

#include <QByteArray>
#include <QUrl>

// One HTTP exchange made the plain way, with Qt's network access (for what the guest screen's
// own clients cannot send: wrong methods, missing tokens, broken bodies; and for pages that only
// others read). Runs the event loop until the answer, at most 30 s of real time; throws without
// one.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray &name) const;
    Json json() const { return JsonText::parse(body); }
};

HttpAnswer httpRequest(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
                       const HttpHeaders &headers = {});
