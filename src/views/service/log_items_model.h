#pragma once

#include "support/logger/log_viewer/log_item.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>

// The log viewer's shown lines, as the rows of its list: everything a row draws is decided
// here (texts cut to length, colours, line limits, the search marks).
class LogItemsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        DateTextRole = Qt::UserRole + 1,
        DateColorRole,
        // Rich text: the body cut to length, with the search text marked.
        BodyTextRole,
        BodyColorRole,
        MaxLinesRole,
        OpenedRole,
        // An opened request: its code, headers and body, one entry per line, as rich text.
        DetailsTextRole,
    };

    explicit LogItemsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The shown items (copies) and the search text to mark.
    void reset(QList<LogItem> items, const QString &searchText);
    void setOpened(int row, bool opened);

    static QColor levelColor(const LogItem &item);
    static QString bodyText(const LogItem &item);
    // `text` as rich text with every occurrence of `search` (any case) bold on red.
    static QString marked(const QString &text, const QString &search);

private:
    QList<LogItem> m_items;
    QString m_search;
};
