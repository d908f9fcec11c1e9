import QtQuick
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
        height: root.height - (controls.item ? controls.item.panelHeight : 0)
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
    }

    // The buttons and the panel load with the overlay, and Qt Quick Controls with them: the
    // screen needs those nowhere else, and loading them took a fifth of its views' start.
    Loader {
        id: controls
        anchors.fill: parent
        active: tools.overlayOn
        Component.onCompleted: setSource("WidgetToolsFigmaControls.qml", { tools: tools })
    }
}
