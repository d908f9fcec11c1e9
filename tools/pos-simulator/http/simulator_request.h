#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

// One HTTP request as the simulator's routes see it.
struct SimulatorRequest {
    // "GET", "POST", "PUT", ...
    QByteArray method;
    // The decoded path, without the query.
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The header's value; empty when absent. Names compare case-insensitively.
    QByteArray header(const QByteArray &name) const;
    // The token of "Authorization: Bearer <token>", "" without one.
    QString bearerToken() const;
    // The fields of an application/x-www-form-urlencoded body, in order.
    QList<QPair<QString, QString>> formFields() const;
};
