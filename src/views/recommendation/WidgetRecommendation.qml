import QtQuick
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

        DesignText {
            objectName: "dishName"
            x: card.textLeft
            y: card.nameY
            width: card.textWidth
            height: card.nameHeight
            text: card.nameText
            designStyle: card.nameStyle
            wrapMode: Text.WordWrap
            maximumLineCount: card.nameLines
            elide: Text.ElideRight
            verticalAlignment: Text.AlignBottom
        }

        DesignText {
            objectName: "dishWeight"
            visible: card.weightText !== ""
            x: card.textLeft
            y: card.rowY
            width: card.weightWidth
            text: card.weightText
            designStyle: card.weightStyle
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        DesignText {
            objectName: "dishPrice"
            x: card.priceX
            y: card.rowY
            text: card.priceText
            designStyle: card.priceStyle
            maximumLineCount: 1
        }

        DesignText {
            objectName: "dishCurrency"
            x: card.currencyX
            y: card.rowY
            text: card.currencyText
            designStyle: card.currencyStyle
            maximumLineCount: 1
        }
    }

    // The card's rounded corners, over the photo too.
    CornerMask {
        anchors.fill: parent
        radius: card.cornerRadius
        color: card.surroundColor
    }
}
