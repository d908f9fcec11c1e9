import QtQuick
import GuestScreen

// A divider of the order summary with `space` design units above and below it.
Item {
    id: root

    property real space: 18
    property color color

    width: parent ? parent.width - Units.w(5) : 0
    height: 2 * Units.h(space) + line.implicitHeight

    WidgetAppDivider {
        id: line
        y: Units.h(root.space)
        width: root.width
        color: root.color
    }
}
