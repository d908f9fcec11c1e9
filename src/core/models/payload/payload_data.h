#pragma once

#include "core/models/payload/connection.h"
#include "core/models/payload/terminal_info.h"

// The connection payload: which plugin to talk to and where it runs. Comes from the launch
// arguments or from the payload service.
class PayloadData : public JsonSerializableModel {
public:
    Connection connection;
    TerminalInfo terminalInfo;

    static PayloadData fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("PayloadData"); }
};
