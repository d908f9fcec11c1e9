import QtQuick
import GuestScreen

// The message bar: the current notification of the message bar service at the top of the
// screen, in its colour; a tap dismisses it.
Rectangle {
    id: root

    objectName: "flushbar"
    visible: Flushbar.shown
    height: message.implicitHeight + 2 * Units.h(16)
    color: Flushbar.color

    DesignText {
        id: message
        objectName: "flushbarText"
        anchors.verticalCenter: parent.verticalCenter
        x: Units.w(16)
        width: parent.width - 2 * Units.w(16)
        text: Flushbar.text
        designStyle: Design.textStyles.medium
        color: "white"
        wrapMode: Text.WordWrap
        horizontalAlignment: Flushbar.textAlignment & Qt.AlignHorizontal_Mask
    }

    MouseArea {
        anchors.fill: parent
        onClicked: Flushbar.dismiss()
    }
}
