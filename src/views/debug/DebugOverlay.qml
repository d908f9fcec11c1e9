import QtQuick
import GuestScreen

// The debug overlay around a view: the view fills it, and a bug icon sits in the bottom-right
// corner while the debug switch is on. A tap shows the data behind `source`, a long press
// opens the debug settings, and a drag hides the icon. `overlay` decides all of it.
Item {
    id: root

    default property alias content: child.data
    property alias source: overlay.source

    DebugOverlayModel {
        id: overlay
    }

    Item {
        id: child
        anchors.fill: parent
    }

    Rectangle {
        objectName: "debugOverlayIcon"
        visible: overlay.iconShown
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: overlay.margin
        anchors.bottomMargin: overlay.margin
        width: overlay.iconSize + 2 * overlay.iconPadding
        height: width
        radius: width / 2
        color: overlay.iconBackground
        opacity: overlay.iconOpacity

        WidgetAppIcon {
            anchors.centerIn: parent
            source: "assets/icons/bug.32.svg"
            color: overlay.iconColor
            iconWidth: overlay.iconSize
        }

        TapHandler {
            onTapped: overlay.onTap()
            onLongPressed: overlay.onLongPress()
        }
        DragHandler {
            target: null
            onActiveChanged: if (active) overlay.onDragStarted()
        }
    }
}
