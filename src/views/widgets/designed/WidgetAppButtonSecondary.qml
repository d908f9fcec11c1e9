import QtQuick
import GuestScreen

// The secondary button: an outline in `borderColor` with the label in `textColor`, upper-cased
// when the design asks for capitals. `clicked` is ignored while `busy`.
HapticWidget {
    id: root

    property string text
    property color borderColor: DialogStyles.alertSecondaryColor
    property color textColor: DialogStyles.alertSecondaryColor
    property bool busy: false
    property real buttonHeight: Units.h(50)

    signal clicked()

    implicitHeight: buttonHeight
    implicitWidth: label.implicitWidth
    onTapped: {
        if (!root.busy)
            root.clicked()
    }

    Rectangle {
        width: root.width
        height: root.height
        radius: WidgetStyles.buttonRadius
        color: "transparent"
        border.width: 1
        border.color: root.borderColor

        DesignText {
            id: label
            objectName: "buttonLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 0
            height: parent.height - 2
            width: Math.min(implicitWidth, parent.width)
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
            leftPadding: 8
            rightPadding: 8
            text: Texts.upperIfDefault(root.text, Texts.caps)
            designStyle: WidgetStyles.buttonTextStyle
            color: root.textColor
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
