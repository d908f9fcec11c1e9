import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import GuestScreen

// The design overlay around a page. Switched off, the page is shown as it is. Switched on, the
// page is drawn in a narrow box with the design image over it, and a red control panel below
// shifts and fades the image. `tools` (WidgetToolsFigmaModel) decides every size and state.
Item {
    id: root

    default property alias content: page.data

    WidgetToolsFigmaModel {
        id: tools
    }

    Item {
        id: area
        objectName: "figmaArea"
        width: root.width
        height: root.height - (panel.visible ? panel.height : 0)
        clip: tools.overlayOn

        Item {
            id: page
            anchors.horizontalCenter: parent.horizontalCenter
            width: tools.overlayOn ? tools.contentWidth : area.width
            height: area.height
        }

        // The image's room: the area above its bottom margin (and the hidden panel's height).
        Item {
            anchors.fill: parent
            anchors.bottomMargin: tools.imageBottomMargin + tools.imageBottomPadding
            clip: true
            visible: tools.overlayOn && tools.hasImage

            Image {
                objectName: "figmaImage"
                anchors.horizontalCenter: parent.horizontalCenter
                y: tools.offset
                width: tools.imageWidth
                height: sourceSize.width > 0 ? width * sourceSize.height / sourceSize.width : 0
                source: parent.visible ? tools.imageSource : ""
                opacity: tools.alpha
                enabled: false
            }
        }

        Button {
            objectName: "figmaShowPanel"
            visible: tools.overlayOn && !tools.panelShown
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            text: "\u25B2"
            onClicked: tools.showPanel()
        }
    }

    Rectangle {
        id: panel
        objectName: "figmaPanel"
        visible: tools.overlayOn && tools.panelShown
        anchors.bottom: parent.bottom
        width: root.width
        height: panelColumn.implicitHeight + 16
        color: "#f44336"
        onHeightChanged: tools.setPanelHeight(height)

        ColumnLayout {
            id: panelColumn
            x: 8
            y: 8
            width: parent.width - 16

            BusyIndicator {
                visible: tools.loading
                running: visible
            }
            Text {
                objectName: "figmaError"
                visible: tools.errorText !== ""
                text: tools.errorText
                color: "white"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Button {
                objectName: "figmaHidePanel"
                visible: tools.hasImage
                Layout.alignment: Qt.AlignRight
                text: "\u25BC"
                onClicked: tools.hidePanel()
            }
            RowLayout {
                visible: tools.hasImage
                Layout.fillWidth: true
                Text { text: tools.offsetLabel; color: "white" }
                Button {
                    objectName: "figmaMinus"
                    text: "-"
                    onPressed: tools.onPress(-1)
                    onReleased: tools.onRelease()
                    onCanceled: tools.onRelease()
                }
                Slider {
                    objectName: "figmaOffset"
                    Layout.fillWidth: true
                    from: tools.offsetMin
                    to: tools.offsetMax
                    value: tools.offset
                    onMoved: tools.offset = value
                }
                Button {
                    objectName: "figmaPlus"
                    text: "+"
                    onPressed: tools.onPress(1)
                    onReleased: tools.onRelease()
                    onCanceled: tools.onRelease()
                }
            }
            RowLayout {
                visible: tools.hasImage
                Layout.fillWidth: true
                Text { text: tools.alphaLabel + " " + tools.alphaText; color: "white" }
                Slider {
                    objectName: "figmaAlpha"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    stepSize: 0.01
                    value: tools.alpha
                    onMoved: tools.alpha = value
                }
            }
        }
    }
}
