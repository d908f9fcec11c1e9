#pragma once

#include "support/debug/debug_value.h"
#include "support/json/json_serializable_model.h"

#include <QList>
#include <QString>


// One named entry of a payload: a simple value, or the children of a list or map.
struct DebugItem {
    QString name;
    std::vector<DebugValue> values;

    // Every value when the search is empty or the name contains it (ignoring case); otherwise
    // the values that contain it.
    std::vector<DebugValue> getFilteredValues(const QString &search) const;
};

// The data behind a screen for the debug data screen: a title (the view's type name) and named
// values in the order they were put. Secrets are written as "***" as they are put, so neither
// the tree nor the export can show them.
class DebugPayload {
public:
    explicit DebugPayload(QString title = {}) : m_title(std::move(title)) {}

    const QString &title() const { return m_title; }

    // Adds the item `name`, or replaces the item of that name in its place. A list becomes the
    // children "name_1", "name_2", …; a map its entries; anything else (null included) one
    // simple value "name: text".
    void put(const QString &name, const Json &value);
    void put(const QString &name, const JsonSerializableModel &model);

    const QList<DebugItem> &getItems() const { return m_items; }

    // The export: per item with a matching value, a line "<item name>:" and a line per value.
    QString toFilteredText(const QString &search) const;

    // The value tree of `value` under `key` (lists titled "key  [ n ]", maps "key  { n }").
    static DebugValue parseValue(const QString &key, const Json &value);

private:
    QString m_title;
    QList<DebugItem> m_items;
};
