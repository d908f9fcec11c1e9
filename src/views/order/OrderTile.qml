import QtQuick
import GuestScreen

// A loyalty tile of the order view: its title in the top left and its number (the tile's
// content) in the bottom right, both in the tile's text colour.
Rectangle {
    id: tile

    default property alias number: numberHolder.data
    property color textColor
    property string titleText
    property textStyle titleStyle
    property textStyle numberStyle

    radius: 10

    DesignText {
        objectName: "tileTitle"
        x: Units.w(15)
        y: Units.h(10)
        width: tile.width - 2 * Units.w(15)
        text: tile.titleText
        designStyle: tile.titleStyle
        color: tile.textColor
        wrapMode: Text.WordWrap
    }

    Item {
        id: numberHolder
        anchors.right: parent.right
        anchors.rightMargin: Units.w(15)
        anchors.bottom: parent.bottom
        width: childrenRect.width
        height: childrenRect.height
    }
}
