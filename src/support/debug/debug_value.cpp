/*
 * Builds the two kinds of value, and searches and prints them by recursion over the children. A
 * list keeps its title in m_key, count included, so a search for "2" also matches "orders  [ 2 ]".
 */
#include "support/debug/debug_value.h"

DebugValue::DebugValue(Kind kind, QString key, QString value, std::vector<DebugValue> children)
    : m_kind(kind), m_key(std::move(key)), m_value(std::move(value)), m_children(std::move(children))
{
}

DebugValue DebugValue::simple(QString key, QString value)
{
    return DebugValue(Kind::Simple, std::move(key), std::move(value), {});
}

DebugValue DebugValue::list(QString title, std::vector<DebugValue> children)
{
    return DebugValue(Kind::List, std::move(title), {}, std::move(children));
}

bool DebugValue::containsText(const QString &search) const
{
    if (search.isEmpty() || m_key.contains(search, Qt::CaseInsensitive)) {
        return true;
    }
    if (m_kind == Kind::Simple) {
        return m_value.contains(search, Qt::CaseInsensitive);
    }
    for (const DebugValue &child : m_children) {
        if (child.containsText(search)) {
            return true;
        }
    }
    return false;
}

QString DebugValue::toFilteredText(const QString &search) const
{
    if (m_kind == Kind::Simple) {
        return containsText(search) ? m_key + QStringLiteral(": ") + m_value : QString();
    }
    if (m_children.empty()) {
        return {};
    }
    QString text = m_key + QLatin1Char(':');
    // Each child adds its newline, matching or not: "order  { 2 }" with "id: 7" and "qty: 3",
    // searched for "7", gives the title line, "id: 7" and an empty line.
    for (const DebugValue &child : m_children) {
        text += QLatin1Char('\n') + child.toFilteredText(search);
    }
    return text;
}
