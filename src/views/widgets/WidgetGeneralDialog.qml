import QtQuick
import GuestScreen

// The frame of a modal dialog route: a veil over the screen, the content view centred in a
// clipped box that scrolls when it is taller than the screen allows, and a close icon when the
// dialog can be cancelled. A tap beside the box or on the icon closes a cancelable dialog with
// true; the back action (Escape) closes it without a value.
FocusScope {
    id: root

    property NavigatorRoute route
    readonly property QtObject viewModel: route ? route.viewModel : null

    objectName: "generalDialog"
    focus: true
    opacity: 0
    Component.onCompleted: {
        appear.start()
        forceActiveFocus()
    }

    NumberAnimation {
        id: appear
        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: Motion.dialog
    }

    Keys.onEscapePressed: {
        if (route && route.isCancelable)
            Navigator.close(route)
    }

    Rectangle {
        anchors.fill: parent
        color: DialogStyles.barrierColor
    }

    MouseArea {
        objectName: "dialogBarrier"
        anchors.fill: parent
        onClicked: {
            if (root.route && root.route.isCancelable)
                Navigator.close(root.route, true)
        }
    }

    Rectangle {
        id: box
        objectName: "dialogBox"
        anchors.centerIn: parent
        width: Math.min(content.implicitWidth, root.width)
        // Below the top gap of 84 design units.
        height: Math.min(content.implicitHeight, root.height - Units.h(84))
        radius: 20
        clip: true
        color: DialogStyles.dialogColor

        // Taps on the box stay in the box.
        MouseArea { anchors.fill: parent }

        // No payload: the icon's tap does nothing, its long press opens the debug settings.
        DebugOverlay {
            objectName: "dialogDebugOverlay"
            anchors.fill: parent

            Flickable {
                anchors.fill: parent
                contentWidth: width
                contentHeight: content.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height

                Loader {
                    id: content
                    width: box.width
                    Component.onCompleted: {
                        if (root.route)
                            setSource(root.route.contentSource, { viewModel: root.viewModel })
                    }
                }
            }
        }

        WidgetAppIcon {
            objectName: "dialogClose"
            visible: root.route ? root.route.isCancelable : false
            interactive: visible
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 20
            anchors.rightMargin: 20
            source: "assets/icons/close.32.svg"
            iconWidth: 32
            color: DialogStyles.closeIconColor
            onTapped: Navigator.close(root.route, true)
        }
    }
}
