import QtQuick
import GuestScreen

// The manual connect dialog inside its dialog frame: title, message, the code field with its
// error text, the digit pad and the accept button; Enter presses the button wherever the focus
// is inside the dialog. `viewModel` is the dialog's state (DialogConnectState).
FocusScope {
    id: root

    property QtObject viewModel

    objectName: "dialogConnect"
    // The dialog's loader gives the focus to this scope, and the scope to the field.
    focus: true

    Keys.onReturnPressed: root.submit()
    Keys.onEnterPressed: root.submit()
    implicitWidth: column.width + 60
    implicitHeight: column.height + 60

    function submit() {
        if (!root.viewModel.buttonEnabled)
            return
        field.dropFocus()
        root.viewModel.submit()
    }

    Component.onCompleted: field.takeFocus()

    Connections {
        target: root.viewModel
        function onFocusRequested() { field.takeFocus() }
    }

    Column {
        id: column
        x: 30
        y: 30
        width: DialogStyles.contentWidth(Math.max(title.implicitWidth, message.implicitWidth), Window.width, Units.w(350) - 60)

        DesignText {
            id: title
            objectName: "connectTitle"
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

        Item { width: 1; height: 10 }

        DesignText {
            id: message
            objectName: "connectMessage"
            width: parent.width
            text: root.viewModel.messageText
            designStyle: DialogStyles.alertMessageStyle
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Item { width: 1; height: 20 }

        WidgetAppField {
            id: field
            objectName: "connectField"
            width: parent.width
            enabled: root.viewModel.fieldEnabled
            text: root.viewModel.code
            hintText: root.viewModel.fieldHint
            error: root.viewModel.hasError
            labelText: root.viewModel.errorText
            showLabel: root.viewModel.hasError
            inputStyle: DialogStyles.alertTitleStyle
            hintStyle: DialogStyles.alertMessageStyle
            onEdited: text => root.viewModel.edit(text)
            onAccepted: root.submit()
        }

        Item { width: 1; height: 20 }

        WidgetDigitPad {
            objectName: "connectPad"
            anchors.horizontalCenter: parent.horizontalCenter
            enabled: root.viewModel.fieldEnabled
            keys: root.viewModel.padKeys
            keyStyle: DialogStyles.alertMessageStyle
            keyColor: WidgetStyles.dividerColor
            onKeyPressed: key => {
                root.viewModel.pressPadKey(key)
                field.takeFocus()
            }
        }

        Item { width: 1; height: 30 }

        WidgetAppButton {
            objectName: "connectButton"
            width: parent.width
            buttonHeight: Units.h(50)
            enabled: root.viewModel.buttonEnabled
            busy: root.viewModel.isLoading
            text: root.viewModel.buttonText
            onClicked: root.submit()
        }
    }
}
