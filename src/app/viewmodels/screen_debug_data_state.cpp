/*
 * Drives the debug data screen from three inputs: the payload, the lower-cased search text and the
 * set of opened list paths. A new search or a tap on a list title changes one of them and builds
 * all rows anew. Sharing passes the same search text on.
 */
#include "app/viewmodels/screen_debug_data_state.h"

#include "support/di/service_registry.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_clipboard.h"

QUrl ScreenDebugDataState::viewSource()
{
    return QUrl(QStringLiteral("qrc:/GuestScreen/views/debug/ScreenDebugData.qml"));
}

QCoro::Task<> ScreenDebugDataState::show(DebugPayload payload)
{
    auto *state = new ScreenDebugDataState(std::move(payload));
    co_await di::get<ToolsNavigator>()->push(viewSource(), QString::fromLatin1(routeName), state);
}

ScreenDebugDataState::ScreenDebugDataState(DebugPayload payload, QObject *parent)
    : QObject(parent), m_payload(std::move(payload))
{
    rebuild();
}

void ScreenDebugDataState::onSearchTextChanged(const QString &text)
{
    m_search = text.toLower();
    rebuild();
}

void ScreenDebugDataState::onRowTap(int row)
{
    const QList<DebugDataRow> &rows = m_rows.rows();
    // The range check has to come first, as at() must not be called outside the list.
    if (row < 0 || row >= rows.size() || rows.at(row).kind != DebugDataRow::Kind::ListTitle) {
        return;
    }
    // This refers into the model's rows, so it must not be used after rebuild() replaces them.
    const QString &path = rows.at(row).path;
    // remove() tells whether the path was there: an opened list closes, and a closed one is
    // inserted.
    if (!m_opened.remove(path)) {
        m_opened.insert(path);
    }
    rebuild();
}

QString ScreenDebugDataState::onShareTap()
{
    return di::get<ToolsClipboard>()->saveToDocuments(QStringLiteral("debug.txt"), m_payload.toFilteredText(m_search),
                                                      QStringLiteral("ScreenDebugData"));
}

void ScreenDebugDataState::rebuild()
{
    m_rows.reset(DebugDataRows::build(m_payload, m_search, m_opened));
}
