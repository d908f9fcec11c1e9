#pragma once

#include <QColor>
#include <QString>

#include <chrono>

// One notification of the message bar at the top of the screen.
struct FlushbarMessage {
    QString text;
    QColor color;
    Qt::Alignment textAlignment = Qt::AlignCenter;
    std::chrono::milliseconds duration{7000};
};

// Shows message-bar notifications. The views register the real one; a logging one stands in
// until then.
class FlushbarPresenter {
public:
    virtual ~FlushbarPresenter() = default;
    virtual void present(const FlushbarMessage &message) = 0;
};
