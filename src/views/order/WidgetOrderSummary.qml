import QtQuick
import GuestScreen

// The order summary: cost, discount, points spent and the total, whose discount and total roll
// to their new values. `summary` is the order view model's summary.
Column {
    id: root

    property WidgetOrderSummaryModel summary
    readonly property real amountsRight: width - Units.w(5)

    objectName: "widgetOrderSummary"
    spacing: 0

    // Cost.
    Item {
        width: root.width
        height: Units.h(20)
        DesignText {
            objectName: "costLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.summary.costLabel
            designStyle: root.summary.labelStyle
        }
        Row {
            x: root.amountsRight - width
            anchors.verticalCenter: parent.verticalCenter
            DesignText {
                objectName: "costAmount"
                text: root.summary.costText
                designStyle: root.summary.costStyle
            }
            DesignText {
                text: root.summary.currencyText
                designStyle: root.summary.labelStyle
            }
        }
    }

    SummaryDivider { space: 18; color: root.summary.dividerColor }

    // Discount.
    Item {
        width: root.width
        height: Units.h(20)
        DesignText {
            objectName: "discountLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.summary.discountLabel
            designStyle: root.summary.labelStyle
        }
        Row {
            x: root.amountsRight - width
            anchors.verticalCenter: parent.verticalCenter
            WidgetAnimatedCounter {
                objectName: "discountAmount"
                value: root.summary.discountValue
                prefix: root.summary.discountPrefix
                precision: root.summary.discountPrecision
                separator: root.summary.discountSeparator
                designStyle: root.summary.discountStyle
            }
            DesignText {
                objectName: "discountCurrency"
                text: root.summary.currencyText
                designStyle: root.summary.discountCurrencyStyle
            }
        }
    }

    // Points spent.
    SummaryDivider { space: 10; color: root.summary.dividerColor }
    Item {
        width: root.width
        height: Units.h(20)
        DesignText {
            objectName: "pointsLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.summary.pointsLabel
            designStyle: root.summary.labelStyle
        }
        DesignText {
            objectName: "pointsAmount"
            x: root.amountsRight - width
            anchors.verticalCenter: parent.verticalCenter
            text: root.summary.pointsText
            designStyle: root.summary.pointsStyle
        }
    }

    SummaryDivider { space: 18; color: root.summary.dividerColor }

    // Total.
    Item {
        width: root.width
        height: Math.max(totalLabel.implicitHeight, total.implicitHeight)
        DesignText {
            id: totalLabel
            objectName: "totalLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.summary.totalLabel
            designStyle: root.summary.totalLabelStyle
        }
        WidgetAnimatedCounter {
            id: total
            objectName: "totalAmount"
            x: root.width - width
            anchors.verticalCenter: parent.verticalCenter
            value: root.summary.totalValue
            precision: root.summary.totalPrecision
            separator: root.summary.totalSeparator
            suffix: root.summary.currencyText
            designStyle: root.summary.totalStyle
            // A total too wide for the row beside its label is drawn smaller, keeping its right
            // edge.
            readonly property real room: root.width - totalLabel.width - Units.w(10)
            transformOrigin: Item.Right
            scale: width > room && room > 0 ? room / width : 1
        }
    }
}
