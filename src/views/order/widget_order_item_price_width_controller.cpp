/*
 * Keeps the last reported width of each box and publishes the largest. report() and forget() lead
 * to recompute(), while reset() leaves the widths alone and only queues a log line.
 */
#include "views/order/widget_order_item_price_width_controller.h"

#include "support/logger/logger_extension.h"

#include <QMetaObject>

WidgetOrderItemPriceWidthController::WidgetOrderItemPriceWidthController(QObject *parent) : QObject(parent) {}

void WidgetOrderItemPriceWidthController::report(QObject *box, double width)
{
    if (!box) {
        return;
    }
    auto it = m_widths.find(box);
    if (it == m_widths.end()) {
        // A destroyed box leaves the column by itself.
        connect(box, &QObject::destroyed, this, &WidgetOrderItemPriceWidthController::forget);
    } else if (*it == width) {
        return;
    }
    m_widths.insert(box, width);
    recompute();
}

void WidgetOrderItemPriceWidthController::forget(QObject *box)
{
    // The box may be in the middle of its destruction, so the pointer serves as a key and is not
    // dereferenced.
    if (m_widths.remove(box) > 0) {
        recompute();
    }
}

void WidgetOrderItemPriceWidthController::reset()
{
    scheduleLog();
}

void WidgetOrderItemPriceWidthController::recompute()
{
    // Scans all widths because the widest box may have shrunk or left: of 40 and 60, losing 60
    // gives 40, and losing both gives 0.
    double widest = 0;
    for (double width : std::as_const(m_widths)) {
        widest = std::max(widest, width);
    }
    if (widest != m_maxWidth) {
        m_maxWidth = widest;
        emit maxWidthChanged();
    }
}

void WidgetOrderItemPriceWidthController::scheduleLog()
{
    // Several resets before the queued call runs share one log line.
    if (m_logPending) {
        return;
    }
    m_logPending = true;
    // The boxes of the update report while the view processes it; the log follows them.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_logPending = false;
            logI(QStringLiteral("Orders fullCreated maxWidth[%1]")
                     .arg(m_maxWidth > 0 ? QString::number(m_maxWidth) : QStringLiteral("null")));
        },
        Qt::QueuedConnection);
}
