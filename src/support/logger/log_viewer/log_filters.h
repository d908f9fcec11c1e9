#pragma once

#include "support/logger/log_viewer/log_item.h"

#include <QList>
#include <QString>
#include <QStringList>

// The log viewer's filters: keywords a line must contain (one of them), keywords it must not
// contain, and the search text, all compared in lower case with the line's displayed text.
// An empty keyword is contained in every line.
class LogFilters {
public:
    // `offered`: the keywords of the viewer's chips, in order.
    explicit LogFilters(QStringList offered = {});

    const QStringList &offered() const { return m_offered; }
    const QStringList &currentFilters() const { return m_current; }
    const QStringList &disabledFilters() const { return m_disabled; }
    const QString &searchText() const { return m_search; }

    // Adds the keyword to the current filters unless it is disabled.
    void addCurrentFilter(const QString &keyword);
    bool filterIsCurrent(const QString &keyword) const;
    bool filterIsDisabled(const QString &keyword) const;
    // A chip's tap: out of the current or the disabled filters, else into the current ones (a
    // keyword that is not offered brings the first offered one instead).
    void onFilterTap(const QString &keyword);
    // A chip's long press: out of the current or the disabled filters, else into the disabled.
    void onFilterLongTap(const QString &keyword);
    void setSearchText(const QString &text);

    bool accepts(const LogItem &item) const;
    // The positions in `items` of the lines to show, in order.
    QList<qsizetype> apply(const QList<LogItem> &items) const;

private:
    QStringList m_offered;
    QStringList m_current;
    QStringList m_disabled;
    QString m_search;
};
