#pragma once

#include "app/models/app_context/order.h"
#include "app/models/app_context/rounding_rule.h"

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

    static AppContext fromJson(const Json &json);
    // Keys in declaration order; null optional fields are left out.
    Json toJson() const;

    // The cashier is on the POS payment screen.
    bool isPaymentScreen() const;

    bool operator==(const AppContext &other) const = default;
};
