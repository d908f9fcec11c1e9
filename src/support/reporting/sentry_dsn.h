#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The address of a Sentry project: "<scheme>://<public key>[:<secret key>]@<host>[:<port>][/<path>]/<project id>".
// The keys are secrets: nothing here turns them into text for a log line, and the error of a
// DSN that cannot be read never quotes it.
class SentryDsn {
public:
    // Nothing when the text is not such an address; `problem` then says what is wrong without
    // quoting the text.
    static std::optional<SentryDsn> parse(const QString &text, QString *problem = nullptr);

    // "<scheme>://<host>[:<port>][/<path>]/api/<project id>/envelope/"
    QUrl envelopeUrl() const;
    // The value of the "X-Sentry-Auth" header.
    QByteArray authHeader(const QString &clientName) const;

    const QString &projectId() const { return m_projectId; }
    const QString &host() const { return m_host; }

private:
    QString m_scheme;
    QString m_publicKey;
    QString m_secretKey;
    QString m_host;
    int m_port = -1;
    QString m_path;
    QString m_projectId;
};
