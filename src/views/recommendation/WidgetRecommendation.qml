import QtQuick
import QtQuick.Layouts
import GuestScreen

// One recommended dish: the photo on top, then the name (in the size shared across the bar),
// the weight and the price; the card takes the colour found in the photo when the design asks.
Item {
    id: root

    property alias dish: card.dish
    property alias single: card.single
    property alias nameSize: card.nameSize

    objectName: "widgetRecommendation"
    implicitHeight: card.cardHeight

    WidgetRecommendationModel {
        id: card
        cardWidth: root.width
    }

    Rectangle {
        id: body
        anchors.fill: parent
        color: card.cardColor

        Item {
            id: imageArea
            width: parent.width
            height: card.imageHeight
            clip: true

            DishImage {
                id: photo
                objectName: "dishImage"
                anchors.fill: parent
                url: card.imageUrl
                covers: card.imageCovers
                visible: status === DishImage.Ready
            }

            WidgetShimmerPlaceholder {
                width: parent.width
                boxHeight: parent.height
                visible: photo.status === DishImage.Loading
            }

            WidgetDishPlaceholder {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                boxWidth: parent.width
                visible: photo.status === DishImage.Null || photo.status === DishImage.Error
            }
        }

        ColumnLayout {
            x: card.padding
            y: imageArea.height + card.padding
            width: parent.width - 2 * card.padding
            height: parent.height - y - card.padding
            spacing: 0

            DesignText {
                objectName: "dishName"
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: card.nameText
                designStyle: card.nameStyle
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                verticalAlignment: Text.AlignBottom
            }

            Item { Layout.preferredHeight: 10 }

            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                DesignText {
                    objectName: "dishWeight"
                    visible: card.weightText !== ""
                    text: card.weightText
                    designStyle: card.weightStyle
                    maximumLineCount: 1
                    Layout.rightMargin: 5
                }

                Item { Layout.fillWidth: true }

                DesignText {
                    objectName: "dishPrice"
                    text: card.priceText
                    designStyle: card.priceStyle
                    maximumLineCount: 1
                }

                DesignText {
                    text: card.currencyText
                    designStyle: card.currencyStyle
                    maximumLineCount: 1
                }
            }

            Item { Layout.preferredHeight: card.bottomSpace }
        }
    }

    // The card's rounded corners, over the photo too.
    CornerMask {
        anchors.fill: parent
        radius: card.cornerRadius
        color: card.surroundColor
    }
}
