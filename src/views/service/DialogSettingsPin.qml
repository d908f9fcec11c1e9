import QtQuick
import GuestScreen

// The settings PIN dialog inside its dialog frame: a hidden input that takes the digits, the
// title, the error line, four digit cells (a dot per digit) with their underlines, the digit
// pad and the confirm button. Enter confirms wherever the focus is inside the dialog.
// `viewModel` is the dialog's state (DialogSettingsPinState).
FocusScope {
    id: root

    property QtObject viewModel

    objectName: "dialogSettingsPin"
    // The dialog's loader gives the focus to this scope, and the scope to the hidden input, so
    // that a keyboard types into it from the first key on.
    focus: true
    implicitWidth: column.width + 60
    implicitHeight: column.height + 60

    Component.onCompleted: input.forceActiveFocus()

    Connections {
        target: root.viewModel
        function onFocusDropped() { input.focus = false }
        function onFocusRequested() { input.forceActiveFocus() }
    }

    Connections {
        target: Qt.application
        function onStateChanged() { root.viewModel.lifecycleChanged(Qt.application.state) }
    }

    // The real input: invisible, it only collects what is typed.
    TextInput {
        id: input
        objectName: "code_input"
        focus: true
        x: (root.width - width) / 2
        y: 120
        width: 150
        opacity: 0
        selectByMouse: false
        inputMethodHints: Qt.ImhDigitsOnly
        readOnly: root.viewModel.locked
        text: root.viewModel.inputText
        onTextEdited: {
            root.viewModel.edit(text, cursorPosition)
            // The formatter may have refused what was typed: show its text.
            if (text !== root.viewModel.inputText)
                text = root.viewModel.inputText
            cursorPosition = root.viewModel.inputCursor
        }
        Keys.onReturnPressed: root.viewModel.confirm()
        Keys.onEnterPressed: root.viewModel.confirm()
    }

    Column {
        id: column
        x: 30
        y: 30
        width: Math.max(Units.w(350) - 60, title.implicitWidth)

        DesignText {
            id: title
            objectName: "pinTitle"
            width: parent.width
            // Clear of the close icon of a cancelable dialog.
            leftPadding: 32
            rightPadding: 32
            text: root.viewModel.titleText
            designStyle: DialogStyles.alertTitleStyle
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 8
            elide: Text.ElideRight
        }

        Item { width: 1; height: 20 }

        Column {
            id: cellsArea
            objectName: "pinCells"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150

            DesignText {
                objectName: "pinError"
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: root.viewModel.errorText
                designStyle: root.viewModel.errorStyle
            }

            Item { width: 1; height: root.viewModel.digitTopRoom }

            Row {
                spacing: 10
                Repeater {
                    model: 4
                    DesignText {
                        objectName: "pinCell"
                        width: 30
                        horizontalAlignment: Text.AlignHCenter
                        text: root.viewModel.cells[index]
                        designStyle: root.viewModel.digitStyle
                    }
                }
            }

            Row {
                spacing: 10
                Repeater {
                    model: 4
                    Rectangle {
                        objectName: "pinLine"
                        width: 30
                        height: 1
                        color: root.viewModel.lineColors[index]
                    }
                }
            }

            TapHandler {
                onTapped: root.viewModel.tapCells(0)
            }
        }

        Item { width: 1; height: 20 }

        WidgetDigitPad {
            objectName: "pinPad"
            anchors.horizontalCenter: parent.horizontalCenter
            enabled: !root.viewModel.locked
            keys: root.viewModel.padKeys
            keyStyle: DialogStyles.alertMessageStyle
            keyColor: WidgetStyles.dividerColor
            onKeyPressed: key => {
                root.viewModel.pressPadKey(key)
                input.forceActiveFocus()
            }
        }

        Item { width: 1; height: 20 }

        WidgetAppButton {
            objectName: "pinButton"
            width: parent.width
            buttonHeight: Units.h(60)
            text: root.viewModel.buttonText
            onClicked: root.viewModel.confirm()
        }
    }
}
