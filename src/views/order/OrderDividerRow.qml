import QtQuick
import GuestScreen

// A divider inside an order line, after its space.
Item {
    id: divider

    required property var row
    readonly property real top: Scale.h(row.spaceAbove)

    objectName: "dividerRow"
    height: top + line.implicitHeight

    WidgetAppDivider {
        id: line
        x: Scale.w(divider.row.indent)
        y: divider.top
        width: divider.width - x
    }
}
