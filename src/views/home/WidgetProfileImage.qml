import QtQuick
import GuestScreen

// The client's picture in a circle of `size`: the network image cropped to cover it, without a
// fade-in, or the placeholder while there is none or it failed.
CircleImage {
    id: root

    property real size: 0

    objectName: "widgetProfileImage"
    width: size
    height: size
    address: profile.imageAddress
    background: profile.placeholderBackground
    placeholder: profile.placeholderSource
    placeholderVector: profile.placeholderVector
    placeholderTint: profile.placeholderTint
    onFailed: (error) => profile.imageFailed(error)

    WidgetProfileImageModel {
        id: profile
    }
}
