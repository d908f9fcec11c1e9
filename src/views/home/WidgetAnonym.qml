import QtQuick
import GuestScreen

// The anonymous loyalty card across its width: the greeting and the loyalty text centred on
// the left, the loyalty QR code on the right. Nothing (0 × 0) when the model shows no card.
Rectangle {
    id: root

    objectName: "widgetAnonym"
    visible: anonym.shown
    implicitHeight: anonym.shown ? Units.h(208) : 0
    height: implicitHeight
    radius: 10
    color: anonym.cardColor

    WidgetAnonymModel {
        id: anonym
        textWidth: texts.width
        textHeight: body.height
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: Units.w(20)
        anchors.rightMargin: Units.w(20)
        anchors.topMargin: Units.h(20)
        anchors.bottomMargin: Units.h(20)

        Column {
            id: texts
            anchors.left: parent.left
            anchors.right: code.visible ? code.left : parent.right
            anchors.rightMargin: code.visible ? Units.w(20) : 0
            anchors.verticalCenter: parent.verticalCenter
            // Texts longer than the card has room for are set smaller by the model, down to a
            // readable size, and end in an ellipsis beyond it.
            spacing: anonym.textSpacing

            DesignText {
                objectName: "anonymGreeting"
                width: texts.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: anonym.greetingText
                designStyle: anonym.greetingStyle
                maximumLineCount: anonym.greetingMaxLines
                elide: Text.ElideRight
            }
            DesignText {
                objectName: "anonymLoyaltyText"
                visible: anonym.showLoyaltyText
                width: texts.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.StyledText
                text: anonym.loyaltyStyledText
                designStyle: anonym.loyaltyStyle
                maximumLineCount: anonym.loyaltyMaxLines
                elide: Text.ElideRight
            }
        }

        WidgetBarcode {
            id: code
            objectName: "anonymQr"
            visible: anonym.showQr
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            side: Units.f(168)
            content: anonym.qrData
            type: "qr"
        }
    }
}
