import QtQuick
import GuestScreen

// A promotion name with its markup, fitted to this box and the line limit; its colour bands may
// reach a little outside the box.
Item {
    id: root

    property string name
    property int maxLines: 3
    property color surface: "transparent"
    readonly property real fontSize: nameText.fontSize

    objectName: "widgetPromoName"

    PromoNameText {
        id: nameText
        anchors.fill: parent
        anchors.margins: -overflow
        name: root.name
        maxLines: root.maxLines
        surfaceColor: root.surface
    }
}
