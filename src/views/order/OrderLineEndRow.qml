import QtQuick
import GuestScreen

// The end of an order line: the space below it, then the divider to the next line if it has one.
Column {
    id: end

    required property real spaceBelow
    required property bool divider

    objectName: "lineEndRow"

    Item {
        width: 1
        height: Units.h(end.spaceBelow)
    }

    WidgetAppDivider {
        width: end.width
        visible: end.divider
    }
}
