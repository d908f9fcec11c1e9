import QtQuick
import GuestScreen

// The picture of a promotion card: the network image fitted to the width and standing on the
// bottom, a shimmer while it loads, and the promotion stub without an image or when it fails.
Item {
    id: root

    required property WidgetPromoModel card

    clip: true

    Image {
        id: image
        objectName: "promoImage"
        width: parent.width
        height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : parent.height
        anchors.bottom: parent.bottom
        visible: root.card.imageUrl !== "" && status === Image.Ready
        source: root.card.imageSource
        asynchronous: true
        cache: true
        smooth: true
        onStatusChanged: {
            if (status === Image.Error)
                root.card.imageFailed("Image error", false)
        }
    }

    WidgetShimmerPlaceholder {
        anchors.fill: parent
        boxHeight: parent.height
        visible: image.status === Image.Loading
    }

    WidgetPromoStub {
        anchors.fill: parent
        visible: root.card.imageUrl === "" || image.status === Image.Error
        source: root.card.stubSource
    }
}
