#pragma once

#include "support/json/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>

// One HTTP answer of the simulator.
struct SimulatorReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Sent this long after it was computed (a late answer); 0: at once.
    std::chrono::milliseconds delay{0};

    static SimulatorReply json(int status, const Json &body);
    // {"detail": text}, the error form of the terminal backend and the payload service.
    static SimulatorReply detail(int status, const QString &text);
    // 401 as a resource protected by bearer tokens answers it.
    static SimulatorReply unauthorized(const QString &text);
    static SimulatorReply png(const QByteArray &bytes);
};
