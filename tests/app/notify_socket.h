#pragma once

#include <QString>
#include <QStringList>

// A notification socket of the test's own, as systemd gives a Type=notify service in
// $NOTIFY_SOCKET: a datagram socket that collects what the program sends.
class NotifySocket {
public:
    explicit NotifySocket(const QString &path);
    ~NotifySocket();
    NotifySocket(const NotifySocket &) = delete;
    NotifySocket &operator=(const NotifySocket &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    // Reads what has arrived; each datagram's assignments ("READY=1") in order of arrival.
    const QStringList &read();

private:
    QString m_path;
    int m_fd = -1;
    QStringList m_received;
};
