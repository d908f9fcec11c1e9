import QtQuick
import GuestScreen

// An SVG asset at `iconWidth`, tinted with `color` (the design's icon colour by default).
// `tapped` is emitted for taps anywhere on it while `interactive`.
Item {
    id: root

    property string source
    property real iconWidth: Units.w(32)
    property color color: WidgetStyles.iconColor
    property bool interactive: false

    signal tapped()

    implicitWidth: iconWidth
    implicitHeight: iconWidth / icon.aspectRatio

    SvgIcon {
        id: icon
        anchors.fill: parent
        source: root.source
        color: root.color
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.interactive
        onClicked: root.tapped()
    }
}
