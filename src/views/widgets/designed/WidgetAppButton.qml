import QtQuick
import GuestScreen

// The primary button: the design's accent colour (its disabled colour while disabled), the
// label upper-cased when the design asks for capitals. `clicked` is emitted only while the
// button is enabled and not `busy` (the previous tap's work still running).
HapticWidget {
    id: root

    property string text
    property bool busy: false
    property real buttonHeight: Units.h(50)

    signal clicked()

    implicitHeight: buttonHeight
    implicitWidth: label.implicitWidth
    onTapped: {
        if (root.enabled && !root.busy)
            root.clicked()
    }

    Rectangle {
        id: background
        width: root.width
        height: root.height
        radius: WidgetStyles.buttonRadius
        color: root.enabled ? WidgetStyles.buttonColor : WidgetStyles.buttonDisabledColor
        border.width: WidgetStyles.buttonBorderWidth
        border.color: color
        Behavior on color { ColorAnimation { duration: Motion.theme } }

        DesignText {
            id: label
            objectName: "buttonLabel"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            visible: root.text !== ""
            leftPadding: 8
            rightPadding: 8
            text: Texts.upperIfDefault(root.text, Texts.caps)
            designStyle: WidgetStyles.buttonTextStyle
            color: root.enabled ? WidgetStyles.buttonTextColor : WidgetStyles.buttonDisabledTextColor
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        // Only the modern preset covers a disabled button (transparent elsewhere).
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            visible: !root.enabled
            color: WidgetStyles.buttonDisabledCover
        }
    }
}
