#pragma once

#include <QList>
#include <QMutex>
#include <QThread>

#include <memory>

// A loopback TCP relay in front of the broker, on a thread of its own, that notes the time of
// every connection it takes: the connection attempts a fleet of screens makes at the broker's
// port, also while the broker does not listen (the relay then closes the attempt at once, as
// the refused connection it stands for).
class CountingRelay {
public:
    explicit CountingRelay(quint16 targetPort);
    ~CountingRelay();
    CountingRelay(const CountingRelay &) = delete;
    CountingRelay &operator=(const CountingRelay &) = delete;

    // The port the screens are sent to; 0 when the relay could not listen.
    quint16 port() const { return m_port; }
    // Milliseconds since the epoch of every connection taken so far.
    QList<qint64> acceptedAt() const;

    class Worker;

private:
    QThread m_thread;
    Worker *m_worker = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QList<qint64> m_acceptedAt;
};
