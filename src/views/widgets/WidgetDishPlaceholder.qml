import QtQuick
import GuestScreen

// The picture of a dish without one: the design's dish placeholder filling the box, or the
// built-in stub drawing at `boxWidth`.
Item {
    id: root

    property real boxWidth: Units.w(100)

    implicitWidth: boxWidth
    implicitHeight: WidgetStyles.dishPlaceholderFills ? boxWidth : stub.implicitHeight

    Image {
        anchors.fill: parent
        visible: WidgetStyles.dishPlaceholderFills
        source: visible ? WidgetStyles.dishPlaceholderSource : ""
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: width
    }

    WidgetAppIcon {
        id: stub
        visible: !WidgetStyles.dishPlaceholderFills
        source: WidgetStyles.dishPlaceholderFills ? "" : WidgetStyles.dishPlaceholderSource
        iconWidth: root.boxWidth
        color: "transparent"
    }
}
