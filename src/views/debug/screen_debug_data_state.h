#pragma once

#include "views/view_services.h"
#include "views/debug/debug_data_rows_model.h"
#include "support/debug/debug_payload.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QUrl>

// The data behind a screen: its payload as a tree with a search, and its export to
// "debug.txt" in the documents folder. The screen's view model; lives as long as its route.
class ToolsClipboard;

class ScreenDebugDataState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by ScreenDebugDataState::show")

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(DebugDataRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)

public:
    static constexpr auto routeName = "debugData";
    static QUrl viewSource();

    // Pushes the screen; completes when it closes.
    static QCoro::Task<> show(ViewServices services, DebugPayload payload);

    ScreenDebugDataState(DebugPayload payload, std::shared_ptr<ToolsClipboard> clipboard, QObject *parent = nullptr);

    QString title() const { return m_payload.title(); }
    DebugDataRowsModel *rows() { return &m_rows; }
    QString searchHint() const { return QStringLiteral("Поиск"); }
    const QString &searchText() const { return m_search; }

    Q_INVOKABLE void onSearchTextChanged(const QString &text);
    // A tap on a list's title opens or closes it.
    Q_INVOKABLE void onRowTap(int row);
    // Writes the export of the current search to "debug.txt" and offers it (its path on the
    // clipboard). The path written, or "".
    Q_INVOKABLE QString onShareTap();

private:
    // Builds the rows again from the payload, the search and the opened rows.
    void refresh();

    DebugPayload m_payload;
    std::shared_ptr<ToolsClipboard> m_clipboard;
    QString m_search;
    QSet<QString> m_opened;
    DebugDataRowsModel m_rows;
};
