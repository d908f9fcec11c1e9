#pragma once

#include <QString>
#include <QUrl>

// Which key goes as "Authorization" with a build configuration fetched from the debug page.
// The page never shows the stored key: what the technician types wins; with nothing typed
// the stored key goes only to the stored configuration server (same scheme, host and port),
// never to whatever address the Url field holds; otherwise no key at all.
struct DebugConfigSecret {
    static QString choose(const QString &typed, const QString &url, const QString &storedUrl, const QString &storedSecret)
    {
        if (!typed.isEmpty()) {
            return typed;
        }
        if (storedSecret.isEmpty() || storedUrl.isEmpty()) {
            return {};
        }
        return sameServer(QUrl(url), QUrl(storedUrl)) ? storedSecret : QString();
    }

    static bool sameServer(const QUrl &a, const QUrl &b)
    {
        return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
            && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
    }
};
