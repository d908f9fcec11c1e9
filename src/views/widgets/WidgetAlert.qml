import QtQuick
import GuestScreen

// The alert inside its dialog frame: error label, title, message, the primary button with the
// countdown badge, and the secondary button. `viewModel` is the alert (WidgetAlert).
Item {
    id: root

    property QtObject viewModel
    readonly property bool errorAfterTitle: DialogStyles.alertErrorAfterTitle
    // As wide as the content asks, within the window.
    readonly property real contentWidth: DialogStyles.contentWidth(
        Math.max(title.implicitWidth,
                 viewModel && viewModel.hasMessage ? message.width : 0,
                 primary.implicitWidth + (badge.visible ? 2 * (badge.width + Units.w(12)) : 0),
                 secondaryLoader.item ? secondaryLoader.item.implicitWidth : 0),
        Window.width)

    objectName: "widgetAlert"
    // Enter goes to the alert, which presses its primary button where it asks for that (the
    // confirmation of a connection by code). It takes the focus from the dialog under it.
    focus: true
    Keys.onReturnPressed: root.viewModel.pressEnter()
    Keys.onEnterPressed: root.viewModel.pressEnter()
    Component.onCompleted: forceActiveFocus()
    implicitWidth: column.width + 60
    implicitHeight: column.height + 60

    Column {
        id: column
        x: 30
        y: 30
        width: root.contentWidth

        DesignText {
            id: errorBefore
            objectName: "alertErrorLabel"
            width: parent.width
            visible: root.viewModel.isError && !root.errorAfterTitle
            text: root.viewModel.errorText
            designStyle: DialogStyles.alertErrorStyle
            horizontalAlignment: DialogStyles.alertErrorAlignment
            wrapMode: Text.WordWrap
        }
        Item { width: 1; height: Units.h(10); visible: errorBefore.visible }

        DesignText {
            id: title
            objectName: "alertTitle"
            width: parent.width
            leftPadding: 32
            rightPadding: 32
            text: root.viewModel.titleText
            designStyle: DialogStyles.alertTitleStyle
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 8
            elide: Text.ElideRight
        }

        // In the basic preset the error label and its space follow the title.
        DesignText {
            id: errorAfter
            objectName: "alertErrorLabelBelow"
            width: parent.width
            visible: root.viewModel.isError && root.errorAfterTitle
            text: root.viewModel.errorText
            designStyle: DialogStyles.alertErrorStyle
            horizontalAlignment: DialogStyles.alertErrorAlignment
            wrapMode: Text.WordWrap
        }
        Item { width: 1; height: Units.h(10); visible: errorAfter.visible }

        Item { width: 1; height: 10; visible: message.visible }
        DesignText {
            id: message
            objectName: "alertMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Units.f(300)
            visible: root.viewModel.hasMessage
            text: root.viewModel.messageText
            designStyle: DialogStyles.alertMessageStyle
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Item { width: 1; height: 30 }

        WidgetAppButton {
            id: primary
            objectName: "alertPrimaryButton"
            width: parent.width
            buttonHeight: Units.h(50)
            text: root.viewModel.buttonText
            onClicked: root.viewModel.pressPrimary()

            Rectangle {
                id: badge
                objectName: "alertCountdown"
                visible: root.viewModel.countdownRunning
                x: primary.width - width - Units.w(12)
                y: (primary.height - height) / 2
                width: countdown.implicitWidth + 2 * Units.w(8)
                height: countdown.implicitHeight + 2 * Units.h(4)
                radius: 20
                color: "transparent"
                border.width: 1
                border.color: DialogStyles.alertBadgeBorderColor

                DesignText {
                    id: countdown
                    objectName: "alertCountdownText"
                    anchors.centerIn: parent
                    text: root.viewModel.countdownText
                    designStyle: DialogStyles.alertBadgeStyle
                }
            }
        }

        Item { width: 1; height: 10; visible: root.viewModel.hasSecondaryButton }
        Loader {
            id: secondaryLoader
            width: parent.width
            active: root.viewModel.hasSecondaryButton
            sourceComponent: DialogStyles.alertSecondaryOutlined ? outlined : filled
        }
    }

    Component {
        id: outlined
        WidgetAppButtonSecondary {
            objectName: "alertSecondaryButton"
            buttonHeight: Units.h(50)
            text: root.viewModel.secondaryButtonText
            onClicked: root.viewModel.pressSecondary()
        }
    }

    Component {
        id: filled
        WidgetAppButton {
            objectName: "alertSecondaryButton"
            buttonHeight: Units.h(50)
            text: root.viewModel.secondaryButtonText
            onClicked: root.viewModel.pressSecondary()
        }
    }
}
