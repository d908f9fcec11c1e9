#pragma once

#include "core/models/app_context/order.h"
#include "core/models/app_context/rounding_rule.h"

#include <QStringList>

#include <optional>

// Everything the guest screen shows, as the POS plugin sends it. Read strictly: a value of the
// wrong JSON type anywhere makes the whole context unreadable (JsonDecodeError with its path).
class AppContext {
public:
    // The POS terminal that sent the context.
    std::optional<QString> terminalId;
    std::optional<QString> greetingText;
    std::optional<QString> greetingLogoImage;
    RoundingRule roundingRule = RoundingRule::down;
    // Images of the idle carousel.
    QStringList greetingPromoImages;
    // Name of the screen open on the POS.
    std::optional<QString> currentIikoScreen;
    std::optional<bool> orderOpened;
    std::optional<Order> order;

    // Reads JSON text straight into the record; throws JsonDecodeError.
    static AppContext decode(const QByteArray &text);
    // Compact JSON text with the keys in declaration order; null optional fields are left out.
    QByteArray encode() const;

    static AppContext fromJson(const JsonNode &json);
    void writeJson(JsonWriter &out) const;
    // The same through a JSON tree, for callers that already hold one.
    static AppContext fromJson(const Json &json);
    Json toJson() const;

    // The cashier is on the POS payment screen.
    bool isPaymentScreen() const;

    bool operator==(const AppContext &other) const = default;
};
