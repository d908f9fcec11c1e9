#pragma once

#include "core/models/payload/iiko_restaurant.h"
#include "core/models/payload/iiko_terminal.h"
#include "core/models/payload/iiko_terminal_group.h"

// The POS terminal, its group and its restaurant, as the plugin describes them.
class TerminalInfo : public JsonSerializableModel {
public:
    IikoTerminal terminal;
    IikoTerminalGroup terminalGroup;
    IikoRestaurant restaurant;

    static TerminalInfo fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("TerminalInfo"); }
};
