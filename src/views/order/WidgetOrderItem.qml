import QtQuick
import GuestScreen

// One order line: its rows (product, modifiers title, modifier, divider; see the order view
// model), the space below it and the divider that separates it from the next line. Every price
// box takes the width of the widest one in the order, so the prices end in one column.
Column {
    id: root

    required property var rows
    required property real spaceBelow
    required property bool divider
    property WidgetOrderItemPriceWidthController priceWidth

    objectName: "widgetOrderItem"

    Repeater {
        model: root.rows

        delegate: Loader {
            required property var modelData

            width: root.width
            Component.onCompleted: {
                switch (modelData.kind) {
                case "modifiersTitle":
                    setSource(Qt.resolvedUrl("OrderModifiersTitleRow.qml"), { row: modelData })
                    break
                case "divider":
                    setSource(Qt.resolvedUrl("OrderDividerRow.qml"), { row: modelData })
                    break
                default:
                    setSource(Qt.resolvedUrl("OrderProductRow.qml"), { row: modelData, priceWidth: root.priceWidth })
                }
            }
        }
    }

    Item {
        width: 1
        height: Units.h(root.spaceBelow)
    }

    WidgetAppDivider {
        width: root.width
        visible: root.divider
    }
}
