import QtQuick
import QtQuick.Controls

// A switch of the debug pages with its label in white.
Switch {
    id: root
    contentItem: Text {
        leftPadding: root.indicator.width + root.spacing
        text: root.text
        color: "white"
        font.family: "Roboto"
        font.pixelSize: 16
        verticalAlignment: Text.AlignVCenter
    }
}
