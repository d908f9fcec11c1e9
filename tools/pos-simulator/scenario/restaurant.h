#pragma once

#include "core/models/app_context/client.h"
#include "core/models/app_context/loyalty.h"
#include "core/models/app_context/rounding_rule.h"
#include "core/models/payload/payload_data.h"
#include "support/decimal/decimal.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A dish (or a modifier) of the menu. Its picture is drawn by the simulator in its colours.
struct MenuDish {
    QString key;
    QString name;
    Decimal price;
    Decimal weight;
    QString weightType;
    QStringList tags;
    QColor color;
    QColor accent;
};

// A promotion the loyalty system can apply. `name` may hold the screen's rich-text markup;
// the picture shows `badge` and `caption`.
struct PromotionOffer {
    QString key;
    QString name;
    QStringList tags;
    QString badge;
    QString caption;
    QColor color;
    QColor accent;
};

// A picture of the idle carousel.
struct GreetingSlide {
    QString key;
    QString title;
    QString subtitle;
    QColor color;
    QColor accent;
};

// The simulated restaurant (restaurant.json beside the scenarios): the POS terminal and its
// plugin as the launch payload names them, the connection codes of the payload service, the
// greeting, the loyalty defaults of a new order, the menu, the promotions and the loyalty
// clients that scenarios refer to by key.
class Restaurant {
public:
    PayloadData launchPayload;
    // Connection code -> seconds the payload is said to be valid.
    QMap<QString, qint64> payloadCodes;
    QString greetingText;
    QList<GreetingSlide> slides;
    RoundingRule roundingRule = RoundingRule::down;
    // Loyalty of a newly opened order (anonymous guest texts, QR data, switches).
    Loyalty loyalty;
    QMap<QString, MenuDish> menu;
    QMap<QString, PromotionOffer> promotions;
    QMap<QString, Client> clients;

    // Throws JsonDecodeError with the path of a bad value.
    static Restaurant fromJson(const Json &json);
    // Throws ScenarioError naming the file.
    static Restaurant load(const QString &path);

    const QString &pluginTerminalId() const { return launchPayload.connection.terminalId; }
    const QString &pluginComponentName() const { return launchPayload.connection.componentName; }
};
