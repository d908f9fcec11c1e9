#pragma once

#include "core/models/app_context/promotion.h"
#include "core/models/app_context/recommendation.h"

#include <QList>

// Loyalty state of the order: points, promotions, recommendations and the texts for an
// anonymous guest or an identified client.
class Loyalty {
public:
    QList<Recommendation> recommendations;
    QList<Promotion> promotions;
    QString anonymousGreetingText;
    QString anonymousLoyaltyText;
    // Data encoded in the loyalty QR code shown to an anonymous guest.
    QString anonymousQrData;
    QString clientGreetingMessage;
    qint64 clientPointsTotal = 0;
    qint64 clientPointsAvailable = 0;
    // Points paid with; the only real number of the context, written as a JSON number.
    double orderPointsSpent = 0;
    qint64 orderPointsEarned = 0;
    qint64 promotionsApplied = 0;
    bool bonusEarnEnabled = false;
    bool loyaltyEnabled = false;

    static Loyalty fromJson(const JsonNode &json);
    void writeJson(JsonWriter &out) const;

    bool operator==(const Loyalty &other) const = default;
};
