/*
 * Builds the log list once, when the viewer opens, and from then on only changes which lines are
 * shown. Chips and search text alter m_filters, and refresh() turns the result into m_shown,
 * positions in m_items, and into copies for the model. A row number from the view therefore has to
 * pass through m_shown to reach its item. Copying uses the item's raw text, and saving takes the
 * whole list whatever the filters say.
 */
#include "views/service/screen_logs_state.h"

#include "support/logger/logger_extension.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_clipboard.h"
#include "support/time/clock.h"


namespace {

const QString kTag = QStringLiteral("ScreenLogs");
// The log file's row limit and the ring's capacity, as the headings name them.
constexpr int kFileRowLimit = 500;
constexpr int kRingCapacity = 1000;

} // namespace

QUrl ScreenLogsState::viewSource()
{
    return QUrl(QStringLiteral("qrc:/GuestScreen/views/service/ScreenLogs.qml"));
}

QCoro::Task<> ScreenLogsState::show(ViewServices services, QStringList offeredFilters)
{
    // Ring and file lines are read here, so lines logged while the viewer is open do not appear in
    // it.
    auto *state = new ScreenLogsState(services, std::move(offeredFilters), services.ringLines(), services.fileLines());
    co_await services.navigator()->push(viewSource(), QString::fromLatin1(routeName), state);
}

ScreenLogsState::ScreenLogsState(const ViewServices &services, QStringList offeredFilters, QStringList ringLines,
                                 std::optional<QStringList> fileLines, QObject *parent)
    : QObject(parent), m_services(services), m_filters(std::move(offeredFilters))
{
    QStringList problems;
    m_items = LogItems::buildList(ringLines, fileLines, kFileRowLimit, kRingCapacity, &problems);
    // Logged only after the list is built from lines already fetched, so these errors are not
    // among the rows of this viewer.
    for (const QString &problem : problems) {
        TaggedLogger::error(kTag, problem);
    }
    // Comes before refresh(), so the first list shown already has this filter applied.
    m_filters.addCurrentFilter(QStringLiteral("Request"));
    refresh();
}

QVariantList ScreenLogsState::chips() const
{
    QVariantList list;
    for (const QString &keyword : m_filters.offered()) {
        QColor color = Qt::transparent;
        // Current is tested before disabled, so green wins over red; a chip that is neither stays
        // transparent.
        if (m_filters.filterIsCurrent(keyword)) {
            color = QColor(0x4c, 0xaf, 0x50);
        } else if (m_filters.filterIsDisabled(keyword)) {
            color = QColor(0xf4, 0x43, 0x36);
        }
        // An empty keyword is labelled with two quotation marks so that its chip is not blank;
        // "keyword" itself stays unchanged.
        list.append(QVariantMap{{QStringLiteral("keyword"), keyword},
                                {QStringLiteral("label"), keyword.isEmpty() ? QStringLiteral("\"\"") : keyword},
                                {QStringLiteral("color"), color},
                                {QStringLiteral("borderColor"), QColor(Qt::white)},
                                {QStringLiteral("textColor"), QColor(Qt::white)}});
    }
    return list;
}

void ScreenLogsState::onFilterTap(const QString &keyword)
{
    m_filters.onFilterTap(keyword);
    refresh();
}

void ScreenLogsState::onFilterLongTap(const QString &keyword)
{
    m_filters.onFilterLongTap(keyword);
    refresh();
}

void ScreenLogsState::onSearchTextChanged(const QString &text)
{
    m_filters.setSearchText(text);
    refresh();
}

void ScreenLogsState::onItemTap(int row)
{
    if (row < 0 || row >= m_shown.size()) {
        return;
    }
    // With m_shown holding 0, 4 and 7, row 1 is item 4 of m_items.
    LogItem &item = m_items[m_shown.at(row)];
    item.opened = !item.opened;
    // The flag is kept in both places: m_items carries it through the next refresh(), while the
    // model redraws this one row without a reset.
    m_model.setOpened(row, item.opened);
}

void ScreenLogsState::onItemCopyTap(int row)
{
    if (row < 0 || row >= m_shown.size()) {
        return;
    }
    // The raw text, not the row's body, which is cut to length and carries markup.
    ToolsClipboard::setText(m_items.at(m_shown.at(row)).rawText);
    m_services.messages()->showMessage(QStringLiteral("Скопировано"));
}

void ScreenLogsState::onShareItemTap(int row)
{
    onItemCopyTap(row);
}

QString ScreenLogsState::allText() const
{
    QString text;
    for (const LogItem &item : m_items) {
        text += item.rawText + QLatin1Char('\n');
    }
    return text;
}

QString ScreenLogsState::onShareTap()
{
    // The time in milliseconds gives saves made at different moments separate file names.
    return m_services.clipboard()->saveToDocuments(
        QStringLiteral("logs-%1.txt").arg(Clock::current().now().toMSecsSinceEpoch()), allText(), kTag);
}

void ScreenLogsState::refresh()
{
    m_shown = m_filters.apply(m_items);
    QList<LogItem> shown;
    shown.reserve(m_shown.size());
    for (const qsizetype i : m_shown) {
        shown.append(m_items.at(i));
    }
    m_model.reset(std::move(shown), m_filters.searchText());
    // Sent after a change of search text as well, so the chips are read again then too.
    emit filtersChanged();
}
