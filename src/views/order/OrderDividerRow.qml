import QtQuick
import GuestScreen

// A divider inside an order line, after its space.
Item {
    id: divider

    required property real indent
    required property real spaceAbove
    readonly property real topSpace: Units.h(spaceAbove)

    objectName: "dividerRow"
    height: topSpace + line.implicitHeight

    WidgetAppDivider {
        id: line
        x: Units.w(divider.indent)
        y: divider.topSpace
        width: divider.width - x
    }
}
