import QtQuick
import GuestScreen

// A product or modifier row of the order: the name taking the free width, then, when the row
// has a price, the quantity and the price box with the currency sign. The price box is at least
// 70 design units wide, and as wide as the widest price box of the order.
Item {
    id: line

    required property real indent
    required property real spaceAbove
    required property string name
    required property textStyle nameStyle
    required property bool showPrice
    required property string quantity
    required property textStyle quantityStyle
    required property string price
    required property textStyle priceStyle
    required property string currency
    required property textStyle currencyStyle
    property WidgetOrderItemPriceWidthController priceColumn
    readonly property real topSpace: Units.h(spaceAbove)

    height: topSpace + Math.max(nameText.implicitHeight, priceBox.visible ? priceBox.height : 0)

    DesignText {
        id: nameText
        objectName: "name"
        x: Units.w(line.indent)
        y: line.topSpace + (line.height - line.topSpace - height) / 2
        width: (priceBox.visible ? quantityText.x - Units.w(10) : line.width) - x
        text: line.name
        designStyle: line.nameStyle
        wrapMode: Text.WordWrap
    }

    DesignText {
        id: quantityText
        objectName: "quantity"
        visible: priceBox.visible
        x: priceBox.x - Units.w(10) - width
        y: line.topSpace + (line.height - line.topSpace - height) / 2
        text: line.quantity
        designStyle: line.quantityStyle
    }

    Item {
        id: priceBox
        objectName: "priceBox"
        visible: line.showPrice
        x: line.width - width
        y: line.topSpace + (line.height - line.topSpace - height) / 2
        width: Math.max(Units.w(70), line.priceColumn ? line.priceColumn.maxWidth : 0)
        height: prices.implicitHeight

        Row {
            id: prices
            anchors.right: parent.right
            onImplicitWidthChanged: priceBox.report()

            DesignText {
                objectName: "price"
                text: line.price
                designStyle: line.priceStyle
            }
            DesignText {
                objectName: "currency"
                text: line.currency
                designStyle: line.currencyStyle
            }
        }

        // Only boxes that are laid out count for the column.
        function report() {
            if (!line.priceColumn)
                return
            if (visible)
                line.priceColumn.report(priceBox, prices.implicitWidth)
            else
                line.priceColumn.forget(priceBox)
        }
        onVisibleChanged: report()
        Component.onCompleted: report()
    }
}
