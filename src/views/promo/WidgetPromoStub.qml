import QtQuick
import GuestScreen

// The picture of a promotion without a usable image: the design's placeholder or the preset's
// own, fitted to the width and standing on the bottom.
Item {
    id: root

    property url source

    objectName: "widgetPromoStub"
    clip: true

    Image {
        width: parent.width
        height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : parent.height
        anchors.bottom: parent.bottom
        source: root.source
        sourceSize.width: Math.max(1, Math.round(width))
        fillMode: Image.Stretch
        asynchronous: false
        smooth: true
    }
}
