#pragma once

#include "core/models/app_context/app_context.h"
#include "core/models/connect/terminal_config_data.h"
#include "support/time/iso_timestamp.h"

#include <QByteArray>
#include <QString>

// The broker messages the POS plugin sends a guest screen, written with the screen's own
// message records so that they read back exactly.
class TaskMessageBuilder {
public:
    // {"method": "create_task", "data": {id, terminal_id, component_key, relative_expiration,
    //  "method": "gs_update_context", payload: the context, created_at}}
    static QByteArray contextUpdate(const QString &screenTerminalId, const AppContext &context,
                                    const IsoTimestamp &createdAt, const QString &taskId);
    // {"method": "update_config", "data": {terminal_id, key, data: the configuration}}
    static QByteArray configUpdate(const QString &screenTerminalId, const TerminalConfigData &config);

    // Life time of a context task, in seconds.
    static constexpr qint64 relativeExpiration = 60;
};
