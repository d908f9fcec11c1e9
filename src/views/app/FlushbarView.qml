import QtQuick
import GuestScreen

// The message bar: the current notification of the message bar service at the top of the
// screen, in its colour; a tap dismisses it.
Rectangle {
    id: root

    objectName: "flushbar"
    visible: Flushbar.shown
    height: message.implicitHeight + 2 * 16
    color: Flushbar.color

    // White text in "Roboto" 16 (shipped with the program) with a line height of 1.5, 16 of
    // padding.
    Text {
        id: message
        objectName: "flushbarText"
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: parent.width - 2 * 16
        text: Flushbar.text
        font.family: "Roboto"
        font.pixelSize: 16
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1.5
        color: "white"
        wrapMode: Text.WordWrap
        horizontalAlignment: Flushbar.textAlignment & Qt.AlignHorizontal_Mask
    }

    MouseArea {
        anchors.fill: parent
        onClicked: Flushbar.dismiss()
    }
}
