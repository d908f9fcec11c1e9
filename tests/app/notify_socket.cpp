/*
 * Binds a datagram socket to a path, drains it on read() and removes its file on destruction. A
 * failed step leaves m_fd at -1, and then reading and cleaning up do nothing.
 */
#include "notify_socket.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

NotifySocket::NotifySocket(const QString &path) : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    // Leaves room for the closing zero: 108 bytes of sun_path take a name of at most 107.
    if (size_t(name.size()) >= sizeof(address.sun_path)) {
        return;
    }
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        return;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

NotifySocket::~NotifySocket()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        QFile::remove(m_path);
    }
}

const QStringList &NotifySocket::read()
{
    char buffer[4096];
    while (m_fd >= 0) {
        const ssize_t size = ::recv(m_fd, buffer, sizeof(buffer), 0);
        // The socket does not block, so an empty queue gives -1 and ends the loop.
        if (size <= 0) {
            break;
        }
        m_received.append(QString::fromUtf8(buffer, qsizetype(size)).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
    return m_received;
}
