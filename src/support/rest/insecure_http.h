#pragma once

#include <QString>
#include <QUrl>

// Outgoing HTTP is HTTPS: a plain http:// address is refused unless its host is a loopback
// address (the simulator, the tests' fakes) or the program runs with `allow_insecure_http=true`
// (a lab), which start-up sets here for the whole process.
namespace InsecureHttp {

bool isLoopbackHost(const QString &host);
// Plain http:// to a host that is not a loopback address.
bool isPlainRemote(const QUrl &url);
// Whether such an address is refused now.
bool refuses(const QUrl &url);

void setAllowed(bool allowed);
bool allowed();

} // namespace InsecureHttp
