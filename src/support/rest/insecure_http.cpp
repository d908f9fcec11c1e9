/*
 * Decides whether a URL may be used over plain http, from its scheme, its host and a process-wide
 * atomic flag that starts as false.
 */
#include "support/rest/insecure_http.h"

#include <QHostAddress>

#include <atomic>

namespace {

std::atomic<bool> g_allowed{false};

} // namespace

namespace InsecureHttp {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // No name is looked up: a host that is not an IP address gives a null address and counts as
    // remote.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isPlainRemote(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && !isLoopbackHost(url.host());
}

bool refuses(const QUrl &url)
{
    return !allowed() && isPlainRemote(url);
}

void setAllowed(bool value)
{
    g_allowed = value;
}

bool allowed()
{
    return g_allowed;
}

} // namespace InsecureHttp
