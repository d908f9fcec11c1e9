/*
 * Decides which log lines the viewer shows. Chip taps move lower-cased keywords in and out of a
 * current and a disabled list, and accepts() tests a line against both lists and the search text.
 * A keyword is in at most one list, because it is added only after both were found not to hold it.
 */
#include "support/logger/log_viewer/log_filters.h"

LogFilters::LogFilters(QStringList offered) : m_offered(std::move(offered)) {}

void LogFilters::addCurrentFilter(const QString &keyword)
{
    const QString key = keyword.toLower();
    if (!m_disabled.contains(key) && !m_current.contains(key)) {
        m_current.append(key);
    }
}

bool LogFilters::filterIsCurrent(const QString &keyword) const
{
    return m_current.contains(keyword.toLower());
}

bool LogFilters::filterIsDisabled(const QString &keyword) const
{
    return m_disabled.contains(keyword.toLower());
}

void LogFilters::onFilterTap(const QString &keyword)
{
    const QString key = keyword.toLower();
    // The second removal runs only when the first found nothing; either way the tap just switches
    // the keyword off.
    if (m_current.removeAll(key) > 0 || m_disabled.removeAll(key) > 0) {
        return;
    }
    bool offered = false;
    for (const QString &candidate : m_offered) {
        offered = offered || candidate.toLower() == key;
    }
    if (offered) {
        m_current.append(key);
    } else if (!m_offered.isEmpty()) {
        // Unlike a tap on that keyword, this never switches it off: if already current or
        // disabled, it stays so.
        addCurrentFilter(m_offered.first());
    }
}

void LogFilters::onFilterLongTap(const QString &keyword)
{
    const QString key = keyword.toLower();
    if (m_current.removeAll(key) > 0 || m_disabled.removeAll(key) > 0) {
        return;
    }
    m_disabled.append(key);
}

void LogFilters::setSearchText(const QString &text)
{
    m_search = text.toLower();
}

bool LogFilters::accepts(const LogItem &item) const
{
    const QString text = item.displayText.toLower();
    if (!m_current.isEmpty()) {
        bool any = false;
        // One match is enough here, while a single disabled keyword below rejects the line.
        for (const QString &keyword : m_current) {
            any = any || text.contains(keyword);
        }
        if (!any) {
            return false;
        }
    }
    for (const QString &keyword : m_disabled) {
        if (text.contains(keyword)) {
            return false;
        }
    }
    return m_search.isEmpty() || text.contains(m_search);
}

QList<qsizetype> LogFilters::apply(const QList<LogItem> &items) const
{
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (accepts(items.at(i))) {
            shown.append(i);
        }
    }
    return shown;
}
