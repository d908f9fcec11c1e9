import QtQuick
import QtQuick.Window
import GuestScreen

// The application window: the navigator with the home screen, the message bar over it, and
// the blocking progress overlay on top of everything.
Window {
    id: root

    objectName: "mainWindow"
    title: "Guest screen"
    color: WidgetStyles.pageColor
    visible: false

    Behavior on color { ColorAnimation { duration: Motion.theme } }

    AppNavigator {
        id: navigator
        anchors.fill: parent
        focus: true
        home: Component { ScreenHome {} }
    }

    FlushbarView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
    }

    ProgressOverlay {
        anchors.fill: parent
    }
}
