import QtQuick
import GuestScreen

// The payment overlay over both panels: a veil, and in its centre a box with the title, the
// message (and for a client who earned points, the points line) and the state mark: the busy
// indicator while the order is paid, the done mark once it is.
Item {
    id: root

    objectName: "dialogPayment"

    DialogPaymentModel {
        id: payment
    }

    Rectangle {
        anchors.fill: parent
        color: payment.veilColor
    }

    // The overlay takes every tap.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        id: box
        objectName: "paymentBox"
        anchors.centerIn: parent
        // At least 350 design units, else as wide as its content, within the screen.
        readonly property real naturalWidth: Math.max(title.implicitWidth, message.implicitWidth, bonus.implicitWidth)
        width: Math.min(Math.max(Units.f(350), naturalWidth + 2 * Units.f(30)), root.width)
        height: content.implicitHeight + 2 * Units.f(30)
        radius: 20
        clip: true
        color: payment.boxColor

        Column {
            id: content
            x: Units.f(30)
            y: Units.f(30)
            width: box.width - 2 * Units.f(30)

            DesignText {
                id: title
                objectName: "paymentTitle"
                width: parent.width
                text: payment.titleText
                designStyle: payment.titleStyle
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            Item { width: 1; height: Units.h(payment.titleSpace) }

            Item {
                objectName: "paymentMessageBlock"
                width: parent.width
                height: Math.max(Units.h(70), messageColumn.implicitHeight)

                Column {
                    id: messageColumn
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter

                    DesignText {
                        id: message
                        objectName: "paymentMessage"
                        width: parent.width
                        text: payment.messageText
                        designStyle: payment.messageStyle
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }

                    Row {
                        id: bonus
                        objectName: "paymentBonus"
                        visible: payment.bonusShown
                        anchors.horizontalCenter: parent.horizontalCenter
                        DesignText {
                            objectName: "paymentBonusPoints"
                            anchors.baseline: bonusWord.baseline
                            text: payment.bonusText
                            designStyle: payment.bonusStyle
                        }
                        DesignText {
                            id: bonusWord
                            objectName: "paymentBonusWord"
                            text: " " + payment.bonusWord
                            designStyle: payment.messageStyle
                        }
                    }
                }
            }

            Item { width: 1; height: Units.h(payment.messageSpace) }

            Item {
                objectName: "paymentMark"
                width: parent.width
                height: payment.paid ? done.height : Units.f(50)

                WidgetAppIcon {
                    id: done
                    objectName: "paymentDone"
                    visible: payment.paid
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: "assets/icons/promo_done.svg"
                    iconWidth: Units.f(50)
                    color: payment.doneColor
                }

                WidgetAppProgressIndicator {
                    objectName: "paymentBusy"
                    visible: !payment.paid
                    anchors.centerIn: parent
                }
            }

            Item { width: 1; height: Units.h(40) }
        }
    }
}
