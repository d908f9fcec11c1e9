import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import GuestScreen

// The design overlay's controls over the page: the red panel at the bottom, which shifts and
// fades the design image, or, while it is hidden, the button that brings it back. Loaded only
// while the overlay is on.
Item {
    id: root

    required property WidgetToolsFigmaModel tools
    // The room the panel takes at the bottom.
    readonly property real panelHeight: panel.visible ? panel.height : 0

    Button {
        objectName: "figmaShowPanel"
        visible: !root.tools.panelShown
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        text: "\u25B2"
        onClicked: root.tools.showPanel()
    }

    Rectangle {
        id: panel
        objectName: "figmaPanel"
        visible: root.tools.panelShown
        anchors.bottom: parent.bottom
        width: root.width
        height: panelColumn.implicitHeight + 16
        color: "#f44336"
        onHeightChanged: root.tools.setPanelHeight(height)

        ColumnLayout {
            id: panelColumn
            x: 8
            y: 8
            width: parent.width - 16

            BusyIndicator {
                visible: root.tools.loading
                running: visible
            }
            Text {
                objectName: "figmaError"
                visible: root.tools.errorText !== ""
                text: root.tools.errorText
                color: "white"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Button {
                objectName: "figmaHidePanel"
                visible: root.tools.hasImage
                Layout.alignment: Qt.AlignRight
                text: "\u25BC"
                onClicked: root.tools.hidePanel()
            }
            RowLayout {
                visible: root.tools.hasImage
                Layout.fillWidth: true
                Text { text: root.tools.offsetLabel; color: "white" }
                Button {
                    objectName: "figmaMinus"
                    text: "-"
                    onPressed: root.tools.onPress(-1)
                    onReleased: root.tools.onRelease()
                    onCanceled: root.tools.onRelease()
                }
                Slider {
                    objectName: "figmaOffset"
                    Layout.fillWidth: true
                    from: root.tools.offsetMin
                    to: root.tools.offsetMax
                    value: root.tools.offset
                    onMoved: root.tools.offset = value
                }
                Button {
                    objectName: "figmaPlus"
                    text: "+"
                    onPressed: root.tools.onPress(1)
                    onReleased: root.tools.onRelease()
                    onCanceled: root.tools.onRelease()
                }
            }
            RowLayout {
                visible: root.tools.hasImage
                Layout.fillWidth: true
                Text { text: root.tools.alphaLabel + " " + root.tools.alphaText; color: "white" }
                Slider {
                    objectName: "figmaAlpha"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    stepSize: 0.01
                    value: root.tools.alpha
                    onMoved: root.tools.alpha = value
                }
            }
        }
    }
}
