#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Broker messages as the POS plugin publishes them to a guest screen's queue.
struct ContextMessage {
    // Who the task is for: the screen's terminal id and component.
    QString screenTerminalId;
    QString componentKey = QStringLiteral("guest-screen-app");
    QString method = QStringLiteral("create_task");
    QString taskMethod = QStringLiteral("gs_update_context");
    // The POS terminal that sent the context.
    QString contextTerminalId = QStringLiteral("pos-1");
    // Tells the contexts apart: the order's number.
    QString orderNumber;
    // "created_at" as written; left out when absent.
    std::optional<QString> createdAt;

    QByteArray body() const;
};

// An "update_config" message with the given "data" JSON.
QByteArray updateConfigMessage(const QString &screenTerminalId, const QString &key, const QByteArray &dataJson);
