import QtQuick
import QtQuick.Layouts

// A section of the debug settings page: its title above a divider, the content on a faint
// background with side padding, and a divider below.
ColumnLayout {
    id: root

    property string title
    default property alias content: body.data

    spacing: 0
    Layout.fillWidth: true

    Text {
        text: root.title
        color: "white"
        font.family: "Roboto"
        font.pixelSize: 18
        Layout.topMargin: 16
        Layout.bottomMargin: 8
        Layout.leftMargin: 20
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: "#3dffffff" }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 24
        color: "#0affffff"
        ColumnLayout {
            id: body
            x: 20
            y: 12
            width: parent.width - 40
            spacing: 8
        }
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: "#3dffffff" }
}
