import QtQuick
import GuestScreen

// The tint of the classic promotion card: a wash over the whole card, and a gradient rising
// from the bottom.
Item {
    id: root

    property color washColor
    property color gradientColor

    Rectangle {
        anchors.fill: parent
        color: root.washColor
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(root.gradientColor.r, root.gradientColor.g, root.gradientColor.b, 0) }
            GradientStop { position: 1.0; color: Qt.rgba(root.gradientColor.r, root.gradientColor.g, root.gradientColor.b, 0.6) }
        }
    }
}
