#pragma once

#include "support/json/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One HTTP answer of the simulator.
struct SimulatorReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static SimulatorReply json(int status, const Json &body);
    // {"detail": text}, the error form of the terminal backend and the payload service.
    static SimulatorReply detail(int status, const QString &text);
    // 401 as a resource protected by bearer tokens answers it.
    static SimulatorReply unauthorized(const QString &text);
    static SimulatorReply png(const QByteArray &bytes);
};
