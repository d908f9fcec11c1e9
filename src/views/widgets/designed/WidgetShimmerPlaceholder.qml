import QtQuick
import GuestScreen

// A full-width box of `boxHeight` in the design's placeholder colour with a lighter band
// moving across it.
Item {
    id: root

    property real boxHeight: Units.h(100)

    implicitHeight: boxHeight
    clip: true

    Rectangle {
        anchors.fill: parent
        color: WidgetStyles.shimmerBaseColor
    }

    Rectangle {
        id: band
        width: root.width / 2
        height: root.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: WidgetStyles.shimmerBaseColor }
            GradientStop { position: 0.5; color: WidgetStyles.shimmerHighlightColor }
            GradientStop { position: 1.0; color: WidgetStyles.shimmerBaseColor }
        }
        NumberAnimation on x {
            from: -band.width
            to: root.width
            duration: 1500
            loops: Animation.Infinite
            running: root.visible
        }
    }
}
