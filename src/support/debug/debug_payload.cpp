/*
 * Turns JSON into named items holding DebugValue trees, and writes those items out as filtered
 * text. put wraps and masks the JSON first, then parseValue builds the tree recursively, and the
 * result is stored under its name. Reading leaves the stored items unchanged: a search only
 * selects what is copied out.
 */
#include "support/debug/debug_payload.h"


namespace {

// A scalar's text form: strings without quotes, everything else as JSON writes it.
QString scalarText(const Json &value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(value.dump());
}

} // namespace

std::vector<DebugValue> DebugItem::getFilteredValues(const QString &search) const
{
    if (search.isEmpty() || name.contains(search, Qt::CaseInsensitive)) {
        return values;
    }
    std::vector<DebugValue> found;
    for (const DebugValue &value : values) {
        // A matching list is copied with all its descendants; DebugValue::toFilteredText narrows
        // them afterwards.
        if (value.containsText(search)) {
            found.push_back(value);
        }
    }
    return found;
}

DebugValue DebugPayload::parseValue(const QString &key, const Json &value)
{
    if (value.is_array()) {
        std::vector<DebugValue> children;
        int n = 0;
        for (const Json &element : value) {
            // Numbers start at 1 and build on the bare key, not the title: [[5]] under "a" gives
            // "a_1  [ 1 ]" holding "a_1_1: 5".
            children.push_back(parseValue(key + QLatin1Char('_') + QString::number(++n), element));
        }
        return DebugValue::list(key + QStringLiteral("  [ %1 ]").arg(value.size()), std::move(children));
    }
    if (value.is_object()) {
        std::vector<DebugValue> children;
        for (auto it = value.begin(); it != value.end(); ++it) {
            children.push_back(parseValue(QString::fromStdString(it.key()), it.value()));
        }
        return DebugValue::list(key + QStringLiteral("  { %1 }").arg(value.size()), std::move(children));
    }
    return DebugValue::simple(key, scalarText(value));
}

void DebugPayload::put(const QString &name, const Json &value)
{
    // Masked as one entry of a map, so a secret's own name counts as well as the keys inside.
    Json entry = Json::object();
    entry[name.toStdString()] = value;
    const DebugValue parsed = parseValue(name, JsonMask::masked(entry)[name.toStdString()]);

    DebugItem item{name, {}};
    if (parsed.isList()) {
        // The list's own title is dropped, as the item's name stands for it. An empty list or map
        // leaves an item with no values, which the export skips.
        item.values = parsed.children();
    } else {
        item.values.push_back(parsed);
    }
    // Replacing in place keeps names unique and positions stable; DebugDataRows::build makes its
    // row paths from these positions.
    for (DebugItem &existing : m_items) {
        if (existing.name == name) {
            existing = std::move(item);
            return;
        }
    }
    m_items.append(std::move(item));
}

void DebugPayload::put(const QString &name, const JsonSerializableModel &model)
{
    put(name, model.toJson());
}

QString DebugPayload::toFilteredText(const QString &search) const
{
    QString text;
    for (const DebugItem &item : m_items) {
        const std::vector<DebugValue> values = item.getFilteredValues(search);
        if (values.empty()) {
            continue;
        }
        text += QLatin1Char('\n') + item.name + QLatin1Char(':');
        for (const DebugValue &value : values) {
            text += QLatin1Char('\n') + value.toFilteredText(search);
        }
    }
    return text;
}
