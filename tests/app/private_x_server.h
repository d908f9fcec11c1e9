#pragma once

#include <QProcess>
#include <QString>

typedef struct _XDisplay Display;

// A private X server (Xvfb) for the test, and what the test asks it: whether DPMS is on.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();

    // Null when the server did not come up.
    Display *display() const { return m_display; }
    QString error() const { return m_error; }

    // The server's own screen saver: blank after `seconds` without input (Xvfb has none), and
    // whether it is blanking now.
    void blankAfter(int seconds);
    bool blanking() const;

private:
    QProcess m_server;
    Display *m_display = nullptr;
    QString m_error;
};
