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
        id: title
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
        // The number never reaches the title nor the tile's sides: where the tile is too low or
        // too narrow for it, it is drawn smaller, keeping its bottom-right corner.
        readonly property real room: tile.height - anchors.bottomMargin - title.y - title.height - Units.h(4)
        readonly property real roomWidth: tile.width - 2 * Units.w(15)
        transformOrigin: Item.BottomRight
        scale: Math.min(1, height > room && room > 0 ? room / height : 1,
                        width > roomWidth && roomWidth > 0 ? roomWidth / width : 1)
    }
}
