import QtQuick
import QtQuick.Window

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
