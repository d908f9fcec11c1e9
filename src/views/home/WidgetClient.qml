import QtQuick
import GuestScreen

// The client card across its width: picture, greeting label and name, the points balance while
// points are earned, and below a divider the message. Nothing (0 × 0) without a client.
Rectangle {
    id: root

    objectName: "widgetClient"
    visible: client.shown
    implicitHeight: client.shown ? Units.h(client.designHeight) : 0
    height: implicitHeight
    radius: 10
    color: client.cardColor

    WidgetClientModel {
        id: client
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: Units.w(20)
        anchors.rightMargin: Units.w(20)
        anchors.topMargin: Units.h(20)
        anchors.bottomMargin: Units.h(20)

        // The top row; its parts share one height.
        Item {
            id: topRow
            width: body.width
            height: Math.max(picture.height, nameColumn.height, bonusColumn.visible ? bonusColumn.height : 0)

            WidgetProfileImage {
                id: picture
                x: Units.w(5)
                anchors.verticalCenter: parent.verticalCenter
                size: Units.f(50)
            }

            Column {
                id: nameColumn
                anchors.left: picture.right
                anchors.leftMargin: Units.w(20)
                anchors.right: bonus.visible ? bonus.left : parent.right
                anchors.verticalCenter: parent.verticalCenter
                topPadding: Units.h(3)
                spacing: Units.h(6)

                DesignText {
                    objectName: "clientGreetingLabel"
                    width: nameColumn.width
                    text: client.greetingLabel
                    designStyle: client.labelStyle
                }
                DesignText {
                    objectName: "clientName"
                    width: nameColumn.width
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: client.name
                    designStyle: client.nameStyle
                }
            }

            Row {
                id: bonus
                visible: client.showBonus
                anchors.right: parent.right
                height: parent.height
                leftPadding: Units.w(30)
                spacing: Units.w(30)

                WidgetAppDivider {
                    objectName: "clientDivider"
                    vertical: true
                    height: bonus.height
                }

                Column {
                    id: bonusColumn
                    width: Math.max(Units.w(100), bonusLabel.implicitWidth, bonusValue.implicitWidth)
                    anchors.verticalCenter: parent.verticalCenter
                    topPadding: Units.h(3)
                    spacing: Units.h(6)

                    DesignText {
                        id: bonusLabel
                        objectName: "clientBonusLabel"
                        width: bonusColumn.width
                        horizontalAlignment: Text.AlignHCenter
                        text: client.bonusLabel
                        designStyle: client.labelStyle
                    }
                    DesignText {
                        id: bonusValue
                        objectName: "clientBonusValue"
                        width: bonusColumn.width
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: client.bonusText
                        designStyle: client.nameStyle
                    }
                }
            }
        }

        WidgetAppDivider {
            id: messageDivider
            objectName: "clientMessageDivider"
            visible: client.showMessage
            anchors.top: topRow.bottom
            anchors.topMargin: Units.h(20)
            width: body.width
        }

        // The message, centred in the height left below the divider.
        Item {
            visible: client.showMessage
            anchors.top: messageDivider.bottom
            anchors.topMargin: Units.h(20)
            anchors.bottom: parent.bottom
            width: body.width

            DesignText {
                objectName: "clientMessage"
                anchors.centerIn: parent
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: client.message
                designStyle: client.messageStyle
            }
        }
    }
}
