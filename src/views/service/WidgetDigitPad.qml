import QtQuick
import GuestScreen

// The on-screen digit pad of the service dialogs, for monitors without a keyboard: the keys
// in rows of three as the dialog's state lists them (an empty key leaves its place free).
// A tap emits `keyPressed` with the key; the pad never takes the focus, so a keyboard goes on
// typing into the dialog's field.
Grid {
    id: root

    property var keys: []
    property textStyle keyStyle
    property color keyColor
    property real keySize: Units.h(52)

    signal keyPressed(string key)

    columns: 3
    spacing: Units.h(8)

    Repeater {
        model: root.keys
        Rectangle {
            objectName: "padKey"
            property string key: modelData
            width: root.keySize
            height: root.keySize
            radius: width / 2
            // An empty key keeps its place in the grid.
            opacity: key !== "" ? 1 : 0
            enabled: key !== ""
            color: "transparent"
            border.width: 1
            border.color: root.keyColor

            DesignText {
                anchors.centerIn: parent
                text: parent.key
                designStyle: root.keyStyle
            }

            TapHandler {
                onTapped: root.keyPressed(parent.key)
            }
        }
    }
}
