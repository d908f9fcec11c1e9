/*
 * Serves log items to a list view, working out each role's value when it is asked for. The rows
 * are copies handed over by reset(), so a later change to the owner's items shows only after
 * another reset() or, for the opened flag, setOpened(). That flag decides how much text a row
 * gives, how many lines it may take and whether a request shows its details.
 */
#include "views/service/log_items_model.h"

#include "support/utils/search_marks.h"

namespace {

constexpr int kCut = 200;
constexpr int kCutOpened = 2000;
constexpr int kMaxLines = 6;
// High enough to act as no limit, as an opened text is cut to kCutOpened characters anyway.
constexpr int kAllLines = 100000;

QString detailsText(const LogItem &item, const QString &search)
{
    QStringList lines;
    if (item.code) {
        lines.append(QStringLiteral("<b>Code</b>: ") + LogItemsModel::marked(*item.code, search));
    }
    if (item.headersJson || item.headers) {
        // Parsed headers win over the raw text. With neither, the entry is left out, whereas the
        // body entry is added even when empty.
        const QString headers = item.headersJson ? JsonText::dump(*item.headersJson) : *item.headers;
        lines.append(QStringLiteral("<b>Headers</b>: ") + LogItemsModel::marked(headers, search));
    }
    const QString body = item.dataJson ? QString::fromStdString(item.dataJson->dump(2)) : item.data;
    lines.append(QStringLiteral("<b>Body</b>: ") + LogItemsModel::marked(body, search));
    return lines.join(QStringLiteral("<br>"));
}

} // namespace

LogItemsModel::LogItemsModel(QObject *parent) : QAbstractListModel(parent) {}

int LogItemsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant LogItemsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size()) {
        return {};
    }
    const LogItem &item = m_items.at(index.row());
    const bool isRequest = item.kind == LogItem::Kind::Request;
    switch (role) {
    case DateTextRole:
        return item.dateText;
    case DateColorRole:
        return levelColor(item);
    case BodyTextRole:
        // Cut first, marked second, so the cut cannot split a tag. A match at character 250 is
        // therefore not marked until the row is opened.
        return marked(bodyText(item), m_search);
    case BodyColorRole:
        if (isRequest) {
            return item.hasError() ? QColor(Qt::red) : QColor(0x21, 0x96, 0xf3);
        }
        return item.isOldSession ? QColor::fromRgbF(1, 1, 1, 0.6) : QColor(Qt::white);
    case MaxLinesRole:
        return item.opened ? kAllLines : kMaxLines;
    case OpenedRole:
        return item.opened;
    case DetailsTextRole:
        // Built for opened requests only, which spares closed rows the JSON dump.
        return isRequest && item.opened ? detailsText(item, m_search) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> LogItemsModel::roleNames() const
{
    return {{DateTextRole, "dateText"},   {DateColorRole, "dateColor"}, {BodyTextRole, "bodyText"},
            {BodyColorRole, "bodyColor"}, {MaxLinesRole, "maxLines"},   {OpenedRole, "opened"},
            {DetailsTextRole, "detailsText"}};
}

void LogItemsModel::reset(QList<LogItem> items, const QString &searchText)
{
    beginResetModel();
    m_items = std::move(items);
    m_search = searchText;
    endResetModel();
}

void LogItemsModel::setOpened(int row, bool opened)
{
    if (row < 0 || row >= m_items.size()) {
        return;
    }
    m_items[row].opened = opened;
    const QModelIndex at = index(row);
    // No roles are named, so the view reads all of them again; the flag affects body text, line
    // limit and details alike.
    emit dataChanged(at, at);
}

QColor LogItemsModel::levelColor(const LogItem &item)
{
    // Tested before the warning, so an item that is both shows red.
    if (item.isError()) {
        return Qt::red;
    }
    if (item.isWarning()) {
        return Qt::yellow;
    }
    return Qt::white;
}

QString LogItemsModel::bodyText(const LogItem &item)
{
    const QString &text = item.kind == LogItem::Kind::Request ? item.url : item.displayText;
    return text.left(item.opened ? kCutOpened : kCut);
}

QString LogItemsModel::marked(const QString &text, const QString &search)
{
    return SearchMarks::marked(text, search, QStringLiteral("<span style=\"background-color:#ff0000\"><b>"),
                               QStringLiteral("</b></span>"));
}
