import QtQuick
import GuestScreen

// The heading of a modifier block: its title, a gap, and a line filling the rest of the row.
Item {
    id: header

    required property real indent
    required property real spaceAbove
    required property string title
    required property textStyle titleStyle
    required property real gap
    required property color lineColor
    required property real lineThickness
    readonly property real topSpace: Units.h(spaceAbove)

    objectName: "modifiersTitleRow"
    height: topSpace + titleText.implicitHeight

    DesignText {
        id: titleText
        objectName: "modifiersTitle"
        x: Units.w(header.indent)
        y: header.topSpace
        text: header.title
        designStyle: header.titleStyle
    }

    Rectangle {
        x: titleText.x + titleText.implicitWidth + Units.h(header.gap)
        y: header.topSpace + (titleText.implicitHeight - height) / 2
        width: Math.max(0, header.width - x)
        height: header.lineThickness
        color: header.lineColor
    }
}
