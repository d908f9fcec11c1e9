#pragma once

#include "scenario/restaurant.h"
#include "scenario/scenario.h"

// Turns a scenario document into frames. Each step changes the context left by the step
// before; every scenario starts from the restaurant's idle context. The actions of a step
// and their order:
//
//   "title"            text for the log
//   "after"            seconds to wait before the step (0)
//   "idle"             true: no order, order closed on the POS, idle carousel
//   "open_order"       {"number": "128"}: a new empty order, its loyalty from the restaurant
//   "screen"           text: the POS screen now open ("OrderPayScreen" shows the payment)
//   "add_line"         "dish" or {"dish", "quantity", "modifiers": ["dish" | {"dish", "quantity"}],
//                      "item_type"}: a new order line
//   "add_modifier"     "dish" or {"dish", "quantity", "line", "to": "product" | "second_half" | "line"}
//   "second_half"      "dish" or {"dish", "quantity", "line"}: the line's second product
//   "set_quantity"     {"line", "quantity"}
//   "remove_line"      line index (negative counts from the end)
//   "client"           client key, or null: the loyalty client of the order
//   "loyalty"          object merged into the order's loyalty (JSON merge patch)
//   "promotions"       list of promotion keys
//   "recommendations"  list of dish keys
//   "discount"         the order's discount amount
//   "close_order"      true: the order is paid ("Closed")
//   "context"          object merged into the whole context (JSON merge patch): anything else
//   "update_config"    terminal settings to send ({"session_timeout_minutes": 30})
//
// A step publishes its context unless "update_config" is its only action. Line indexes count
// from 0; "line" defaults to the last line. In texts of "context", "{images}" stands for the
// simulator's image address. Amounts are exact decimals; a line's cost is price × quantity.
class ScenarioCompiler {
public:
    ScenarioCompiler(Restaurant restaurant, QString imagesBaseUrl);

    // The context of the restaurant with no order open: greeting, logo and carousel images.
    AppContext idleContext() const;
    // The address of a picture the image server draws: "<images>/<kind>/<key>.png".
    QString imageUrl(const QString &kind, const QString &key) const;

    // Throws JsonDecodeError with the path of the bad value ("steps[3].add_line.dish: ...").
    Scenario compile(const Json &document, const QString &fallbackName) const;
    // Throws ScenarioError naming the file.
    Scenario load(const QString &path) const;

    const Restaurant &restaurant() const { return m_restaurant; }

private:
    class StepContext;
    ScenarioFrame compileStep(const Json &step, int index, const QString &scenarioName, AppContext &context) const;

    Restaurant m_restaurant;
    QString m_imagesBaseUrl;
};
