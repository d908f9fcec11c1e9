import QtQuick
import GuestScreen

// A one-line input with an underline: a label above it on the right that fades in and out,
// centred text, the hint upper-cased when the design asks for capitals, and an underline in
// the error colour on error, the focus colour while focused, else `idleLineColor`. The caret
// shows once something is typed: while the hint shows, it would run through the hint's letters
// (the typed text is taller than the hint) down to the underline, and the underline's focus
// colour tells that the field takes the keys.
Column {
    id: root

    property string hintText
    property alias text: input.text
    property bool error: false
    property string labelText
    property bool showLabel: false
    property textStyle inputStyle
    property textStyle hintStyle
    property real underlinePadding: 0
    property color idleLineColor: WidgetStyles.dividerColor
    readonly property bool focused: input.activeFocus
    readonly property bool hintShown: input.text === ""

    signal edited(string text)
    // Enter or Return (a barcode scanner ends its input with it).
    signal accepted()

    function takeFocus() { input.forceActiveFocus() }
    function dropFocus() { input.focus = false }

    spacing: 0

    Item {
        width: root.width
        height: label.implicitHeight

        DesignText {
            id: label
            objectName: "fieldLabel"
            anchors.right: parent.right
            text: root.labelText
            designStyle: WidgetStyles.fieldLabelStyle
            color: root.error ? WidgetStyles.fieldErrorColor : WidgetStyles.fieldLabelColor
            opacity: root.showLabel && root.labelText !== "" ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 400 } }
        }
    }

    TextInput {
        id: input
        objectName: "fieldInput"
        width: root.width
        enabled: root.enabled
        horizontalAlignment: TextInput.AlignHCenter
        font: root.inputStyle.font
        color: root.inputStyle.color
        onTextEdited: root.edited(text)
        onAccepted: root.accepted()
        cursorDelegate: Rectangle {
            objectName: "fieldCaret"
            width: 2
            color: input.color
            visible: input.cursorVisible && !root.hintShown
        }

        DesignText {
            objectName: "fieldHint"
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            visible: root.hintShown
            text: Texts.upperIfDefault(root.hintText, Texts.caps)
            designStyle: root.hintStyle
        }
    }

    WidgetAppDivider {
        objectName: "fieldUnderline"
        width: root.width
        thickness: 1
        margin: root.underlinePadding
        color: root.error ? WidgetStyles.fieldErrorColor
                          : (root.focused ? WidgetStyles.fieldFocusLineColor : root.idleLineColor)
    }
}
