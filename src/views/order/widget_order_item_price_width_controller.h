#pragma once

#include <QHash>
#include <QObject>
#include <QQmlEngine>

// Lines the prices of an order view up in one column: every price box reports the width its
// content needs, and every box takes the width of the widest box currently laid out (at least
// the design minimum, which the view applies). Boxes report again when their content changes
// and leave when they are destroyed, so the column always fits exactly the boxes on screen.
class WidgetOrderItemPriceWidthController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The widest reported width; 0 while no box reported.
    Q_PROPERTY(double maxWidth READ maxWidth NOTIFY maxWidthChanged)

public:
    explicit WidgetOrderItemPriceWidthController(QObject *parent = nullptr);

    double maxWidth() const { return m_maxWidth; }
    int boxCount() const { return int(m_widths.size()); }

    // `box` needs `width` (its content's own width, never the width it was given).
    Q_INVOKABLE void report(QObject *box, double width);
    // `box` is gone (a destroyed box is forgotten by itself).
    Q_INVOKABLE void forget(QObject *box);
    // The order was updated: once its boxes have reported, the column width is logged.
    Q_INVOKABLE void reset();

signals:
    void maxWidthChanged();

private:
    void recompute();
    void scheduleLog();

    QHash<QObject *, double> m_widths;
    double m_maxWidth = 0;
    bool m_logPending = false;
};
