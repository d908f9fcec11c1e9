#pragma once

#include <QString>

#include <vector>

// One value of the data behind a screen, as the debug data screen shows and exports it. Of two
// kinds: a simple value ("key: value") and a list (a list or map of the data, titled
// "orders  [ 2 ]" or "order  { 12 }", with its children in order).
class DebugValue {
public:
    enum class Kind { Simple, List };

    static DebugValue simple(QString key, QString value);
    static DebugValue list(QString title, std::vector<DebugValue> children);

    Kind kind() const { return m_kind; }
    bool isList() const { return m_kind == Kind::List; }
    // A simple value's key, or a list's title.
    const QString &key() const { return m_key; }
    const QString &title() const { return m_key; }
    // A simple value's text.
    const QString &value() const { return m_value; }
    const std::vector<DebugValue> &children() const { return m_children; }

    // True for an empty search; otherwise whether the key or value (a list: the title or any
    // descendant) contains it, ignoring case.
    bool containsText(const QString &search) const;
    // A simple value: "key: value" when it contains the search, else "". A list: "" without
    // children, else "title:" and a line per child (an empty line for a child that does not
    // match).
    QString toFilteredText(const QString &search) const;

private:
    DebugValue(Kind kind, QString key, QString value, std::vector<DebugValue> children);

    Kind m_kind;
    QString m_key;
    QString m_value;
    std::vector<DebugValue> m_children;
};
