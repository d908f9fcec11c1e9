import QtQuick
import GuestScreen

// The busy indicator: the design's preloader image when one is configured and shipped, else
// four dots in two columns of two turning once a second.
Item {
    id: root

    readonly property real dotSize: Units.f(12)
    readonly property real dotGap: Units.f(6)

    implicitWidth: content.item ? content.item.implicitWidth : 0
    implicitHeight: content.item ? content.item.implicitHeight : 0

    Loader {
        id: content
        anchors.centerIn: parent
        sourceComponent: {
            switch (WidgetStyles.preloaderKind) {
            case WidgetStyles.Image: return preloaderImage
            case WidgetStyles.Svg: return preloaderSvg
            case WidgetStyles.Empty: return nothing
            default: return dots
            }
        }
    }

    Component {
        id: preloaderImage
        Item {
            implicitWidth: image.status === Image.Error ? fallback.implicitWidth : image.implicitWidth
            implicitHeight: image.status === Image.Error ? fallback.implicitHeight : image.implicitHeight
            Image {
                id: image
                anchors.centerIn: parent
                source: WidgetStyles.preloaderSource
                visible: status !== Image.Error
            }
            // An image that does not load leaves the dots in its place.
            Loader {
                id: fallback
                anchors.centerIn: parent
                active: image.status === Image.Error
                sourceComponent: dots
            }
        }
    }

    Component {
        id: preloaderSvg
        SvgIcon {
            source: WidgetStyles.preloaderSource
            implicitWidth: Units.f(50)
            implicitHeight: implicitWidth / aspectRatio
        }
    }

    Component {
        id: nothing
        Item {}
    }

    Component {
        id: dots
        Item {
            objectName: "progressDots"
            readonly property bool turning: turn.running
            implicitWidth: 2 * root.dotSize + root.dotGap
            implicitHeight: implicitWidth

            Grid {
                anchors.centerIn: parent
                columns: 2
                spacing: root.dotGap
                Repeater {
                    model: 4
                    Rectangle {
                        width: root.dotSize
                        height: root.dotSize
                        radius: WidgetStyles.progressDotsRound ? width / 2 : 0
                        color: WidgetStyles.progressDotColor
                    }
                }
            }

            RotationAnimator on rotation {
                id: turn
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
                // Only while shown: a hidden indicator must not keep the scene redrawing.
                running: root.visible
            }
        }
    }
}
