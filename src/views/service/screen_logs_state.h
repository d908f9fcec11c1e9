#pragma once

#include "views/view_services.h"
#include "views/service/log_items_model.h"
#include "support/logger/log_viewer/log_filters.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

// The log viewer: the lines of this run (and of the log file while file logging is on), newest
// first, with keyword chips, a search, lines that open on a tap, copying and saving.
//
// The object is the screen's view model and lives as long as its route.
class ScreenLogsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by ScreenLogsState::show")

    Q_PROPERTY(LogItemsModel *items READ items CONSTANT)
    // One chip per offered keyword: {keyword, label, color, borderColor, textColor}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY filtersChanged)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    // The buttons of an opened line.
    Q_PROPERTY(QString copyText READ copyText CONSTANT)
    Q_PROPERTY(QString shareText READ shareText CONSTANT)

public:
    static constexpr auto routeName = "logs";
    static QUrl viewSource();

    // Pushes the viewer with these chips; completes when it closes.
    static QCoro::Task<> show(ViewServices services, QStringList offeredFilters);

    // The lines come from the ring (oldest first) and, with file logging on, the file.
    ScreenLogsState(const ViewServices &services, QStringList offeredFilters, QStringList ringLines,
                    std::optional<QStringList> fileLines, QObject *parent = nullptr);

    LogItemsModel *items() { return &m_model; }
    QVariantList chips() const;
    QString searchHint() const { return QStringLiteral("Поиск"); }
    QString copyText() const { return QStringLiteral("Копировать"); }
    QString shareText() const { return QStringLiteral("Отправить"); }

    Q_INVOKABLE void onFilterTap(const QString &keyword);
    Q_INVOKABLE void onFilterLongTap(const QString &keyword);
    Q_INVOKABLE void onSearchTextChanged(const QString &text);
    // A tap opens or closes a line; a long press copies it.
    Q_INVOKABLE void onItemTap(int row);
    Q_INVOKABLE void onItemCopyTap(int row);
    // The desktop's share: the line to the clipboard.
    Q_INVOKABLE void onShareItemTap(int row);
    // Saves every line (headings as empty lines) to "logs-<ms since the epoch>.txt" in the
    // documents folder and puts its path on the clipboard. The path written, or "".
    Q_INVOKABLE QString onShareTap();

    // The whole log as saved.
    QString allText() const;

signals:
    void filtersChanged();

private:
    // Shows again the lines that the filters and the search let through.
    void refresh();

    ViewServices m_services;

    LogFilters m_filters;
    QList<LogItem> m_items;
    // Positions in m_items of the shown rows.
    QList<qsizetype> m_shown;
    LogItemsModel m_model;
};
