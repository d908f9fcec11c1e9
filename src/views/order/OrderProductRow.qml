import QtQuick
import GuestScreen

// A product or modifier row of an order line: the name taking the free width, then, when the
// row has a price, the quantity and the price box with the currency sign. The price box is at
// least 70 design units wide, and as wide as the widest price box of the order.
Item {
    id: line

    required property var row
    property WidgetOrderItemPriceWidthController priceWidth
    readonly property real topSpace: Units.h(row.spaceAbove)

    objectName: row.kind === "modifier" ? "modifierRow" : "productRow"
    height: topSpace + Math.max(name.implicitHeight, priceBox.visible ? priceBox.height : 0)

    DesignText {
        id: name
        objectName: "name"
        x: Units.w(line.row.indent)
        y: line.topSpace + (line.height - line.topSpace - height) / 2
        width: (priceBox.visible ? quantity.x - Units.w(10) : line.width) - x
        text: line.row.name
        designStyle: line.row.nameStyle
        wrapMode: Text.WordWrap
    }

    DesignText {
        id: quantity
        objectName: "quantity"
        visible: priceBox.visible
        x: priceBox.x - Units.w(10) - width
        y: line.topSpace + (line.height - line.topSpace - height) / 2
        text: line.row.quantity
        designStyle: line.row.quantityStyle
    }

    Item {
        id: priceBox
        objectName: "priceBox"
        visible: line.row.showPrice
        x: line.width - width
        y: line.topSpace + (line.height - line.topSpace - height) / 2
        width: Math.max(Units.w(70), line.priceWidth ? line.priceWidth.maxWidth : 0)
        height: prices.implicitHeight

        Row {
            id: prices
            anchors.right: parent.right
            onImplicitWidthChanged: priceBox.report()

            DesignText {
                objectName: "price"
                text: line.row.price
                designStyle: line.row.priceStyle
            }
            DesignText {
                objectName: "currency"
                text: line.row.currency
                designStyle: line.row.currencyStyle
            }
        }

        // Only boxes that are laid out count for the column.
        function report() {
            if (!line.priceWidth)
                return
            if (visible)
                line.priceWidth.report(priceBox, prices.implicitWidth)
            else
                line.priceWidth.forget(priceBox)
        }
        onVisibleChanged: report()
        Component.onCompleted: report()
    }
}
