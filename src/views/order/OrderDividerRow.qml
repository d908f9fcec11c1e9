import QtQuick
import GuestScreen

// A divider inside an order line, after its space.
Item {
    id: divider

    required property var row
    readonly property real topSpace: Units.h(row.spaceAbove)

    objectName: "dividerRow"
    height: topSpace + line.implicitHeight

    WidgetAppDivider {
        id: line
        x: Units.w(divider.row.indent)
        y: divider.topSpace
        width: divider.width - x
    }
}
