import QtQuick
import GuestScreen

// The heading of a modifier block: its title, a gap, and a line filling the rest of the row.
Item {
    id: header

    required property var row
    readonly property real topSpace: Units.h(row.spaceAbove)

    objectName: "modifiersTitleRow"
    height: topSpace + title.implicitHeight

    DesignText {
        id: title
        objectName: "modifiersTitle"
        x: Units.w(header.row.indent)
        y: header.topSpace
        text: header.row.title
        designStyle: header.row.titleStyle
    }

    Rectangle {
        x: title.x + title.implicitWidth + Units.h(header.row.gap)
        y: header.topSpace + (title.implicitHeight - height) / 2
        width: Math.max(0, header.width - x)
        height: header.row.lineThickness
        color: header.row.lineColor
    }
}
