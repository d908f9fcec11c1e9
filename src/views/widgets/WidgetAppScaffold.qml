import QtQuick
import GuestScreen

// A page: its body on the background colour, which changes with the design's theme animation.
// The page's key is its object name.
Rectangle {
    id: root

    property color backgroundColor: WidgetStyles.pageColor

    color: backgroundColor
    Behavior on color { ColorAnimation { duration: Motion.theme } }
}
