import QtQuick

// Makes its content tappable with a short press feedback: the content shrinks to 95 % over
// 100 ms and comes back, and `tapped` is emitted at once (not after the animation). Taps count
// anywhere in the box.
Item {
    id: root

    default property alias content: holder.data
    // The share the content shrinks by, 0 at rest.
    property real shrink: 0

    signal tapped()
    signal tapDown()
    signal tapUp()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        scale: 1 - root.shrink
    }

    SequentialAnimation {
        id: pulse
        NumberAnimation { target: root; property: "shrink"; to: 0.05; duration: 100 }
        NumberAnimation { target: root; property: "shrink"; to: 0; duration: 100 }
    }

    MouseArea {
        anchors.fill: parent
        onPressed: root.tapDown()
        onReleased: root.tapUp()
        onClicked: {
            pulse.restart()
            root.tapped()
        }
    }
}
