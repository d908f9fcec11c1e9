/*
 * Reads headers, the bearer token and form fields out of a received request, giving empty results
 * for what is absent.
 */
#include "http/simulator_request.h"

#include <QUrl>

QByteArray SimulatorRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

QString SimulatorRequest::bearerToken() const
{
    const QByteArray value = header("Authorization").trimmed();
    // "Bearer " has 7 characters, so a shorter value must be ruled out before first(7).
    if (value.size() <= 7 || !value.first(7).toLower().startsWith("bearer ")) {
        return {};
    }
    return QString::fromUtf8(value.mid(7).trimmed());
}

QList<QPair<QString, QString>> SimulatorRequest::formFields() const
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty()) {
            continue;
        }
        const qsizetype equals = pair.indexOf('=');
        QByteArray name = equals < 0 ? pair : pair.left(equals);
        QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        // Plus signs must be replaced before percent-decoding, so that an encoded plus survives:
        // "1+2%2B3" becomes "1 2+3".
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.append({QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value)});
    }
    return fields;
}
