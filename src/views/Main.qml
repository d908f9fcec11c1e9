import QtQuick
import QtQuick.Window
import GuestScreen

Window {
    id: root
    objectName: "mainWindow"
    title: "Guest screen"
    color: "black"
    visible: false

    ScreenHome {
        anchors.fill: parent
    }
}
