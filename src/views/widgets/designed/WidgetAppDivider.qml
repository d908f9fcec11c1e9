import QtQuick
import GuestScreen

// A line across its box (or down it, when `vertical`), `thickness` thick (rounded to whole
// pixels, at least one), with `margin` around it, in the design's divider colour unless a colour
// is given.
Item {
    id: root

    property bool vertical: false
    property bool dark: false
    property real margin: 0
    property real thickness: WidgetStyles.dividerSize
    property color color: dark ? WidgetStyles.dividerDarkColor : WidgetStyles.dividerColor

    implicitHeight: vertical ? 0 : thickness + 2 * margin
    implicitWidth: vertical ? thickness + 2 * margin : 0

    // On whole pixels of the window: a line at a fractional place would lose pixels.
    PixelLine {
        anchors.fill: parent
        anchors.margins: root.margin
        vertical: root.vertical
        thickness: root.thickness
        color: root.color
    }
}
