/*
 * Keeps the rows of a debug payload in step with the search and the opened lists. The constructor,
 * a search edit and a tap on a list title all end in refresh(), which rebuilds the rows from the
 * payload, the lowercased search and the set of opened paths; nothing edits rows in place.
 */
#include "views/debug/screen_debug_data_state.h"

#include "support/tools/tools_navigator.h"
#include "support/tools/tools_clipboard.h"

QUrl ScreenDebugDataState::viewSource()
{
    return QUrl(QStringLiteral("qrc:/GuestScreen/views/debug/ScreenDebugData.qml"));
}

QCoro::Task<> ScreenDebugDataState::show(ViewServices services, DebugPayload payload)
{
    auto *state = new ScreenDebugDataState(std::move(payload), services.clipboard());
    co_await services.navigator()->push(viewSource(), QString::fromLatin1(routeName), state);
}

ScreenDebugDataState::ScreenDebugDataState(DebugPayload payload, std::shared_ptr<ToolsClipboard> clipboard,
                                           QObject *parent)
    : QObject(parent), m_payload(std::move(payload)), m_clipboard(std::move(clipboard))
{
    refresh();
}

void ScreenDebugDataState::onSearchTextChanged(const QString &text)
{
    m_search = text.toLower();
    refresh();
}

void ScreenDebugDataState::onRowTap(int row)
{
    const QList<DebugDataRow> &rows = m_rows.rows();
    if (row < 0 || row >= rows.size() || rows.at(row).kind != DebugDataRow::Kind::ListTitle) {
        return;
    }
    const QString &path = rows.at(row).path;
    // remove() returns false for an absent path, so one call closes an open list or leads to
    // opening it.
    if (!m_opened.remove(path)) {
        m_opened.insert(path);
    }
    refresh();
}

QString ScreenDebugDataState::onShareTap()
{
    return m_clipboard->saveToDocuments(QStringLiteral("debug.txt"), m_payload.toFilteredText(m_search),
                                     QStringLiteral("ScreenDebugData"));
}

void ScreenDebugDataState::refresh()
{
    m_rows.reset(DebugDataRows::build(m_payload, m_search, m_opened));
}
