/*
 * Reads a DSN into its parts and builds from them the address and the auth header for posting
 * events. Parsing checks one part after another, stops at the first that is missing or wrong, and
 * fills an object only when the checks have passed.
 */
#include "support/reporting/sentry_dsn.h"

namespace {

std::optional<SentryDsn> fail(QString *problem, const QString &text)
{
    if (problem) {
        *problem = text;
    }
    return std::nullopt;
}

} // namespace

std::optional<SentryDsn> SentryDsn::parse(const QString &text, QString *problem)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) {
        return fail(problem, QStringLiteral("not a URL"));
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return fail(problem, QStringLiteral("the scheme is not http or https"));
    }
    if (url.host().isEmpty()) {
        return fail(problem, QStringLiteral("no host"));
    }
    if (url.userName().isEmpty()) {
        return fail(problem, QStringLiteral("no public key"));
    }
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    // With "/sentry/42/" the loop above leaves "/sentry/42": the id is "42" and the path
    // "/sentry". With "/42" the path is empty.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString projectId = path.mid(slash + 1);
    if (projectId.isEmpty()) {
        return fail(problem, QStringLiteral("no project id"));
    }
    SentryDsn dsn;
    dsn.m_scheme = scheme;
    dsn.m_publicKey = url.userName();
    dsn.m_secretKey = url.password();
    dsn.m_host = url.host();
    dsn.m_port = url.port();
    dsn.m_path = path.left(slash < 0 ? 0 : slash);
    dsn.m_projectId = projectId;
    return dsn;
}

QUrl SentryDsn::envelopeUrl() const
{
    QUrl url;
    url.setScheme(m_scheme);
    url.setHost(m_host);
    // Without a port in the DSN this is -1, which QUrl takes as no port, so the scheme's default
    // applies.
    url.setPort(m_port);
    url.setPath(m_path + QStringLiteral("/api/") + m_projectId + QStringLiteral("/envelope/"));
    return url;
}

QByteArray SentryDsn::authHeader(const QString &clientName) const
{
    QByteArray header = "Sentry sentry_version=7, sentry_client=" + clientName.toUtf8() + ", sentry_key="
        + m_publicKey.toUtf8();
    // The secret is optional; the header names it only when the DSN has one.
    if (!m_secretKey.isEmpty()) {
        header += ", sentry_secret=" + m_secretKey.toUtf8();
    }
    return header;
}
