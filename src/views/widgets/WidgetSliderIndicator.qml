import QtQuick
import GuestScreen

// The page indicator: nothing for one page, dots below the dot limit, else the counter "3 / 8".
Item {
    id: root

    property alias count: indicator.count
    property alias currentIndex: indicator.currentIndex
    property alias dotLimit: indicator.dotLimit

    readonly property bool dots: indicator.mode === WidgetSliderIndicatorModel.Dots
    readonly property bool counter: indicator.mode === WidgetSliderIndicatorModel.Counter

    objectName: "widgetSliderIndicator"
    visible: indicator.mode !== WidgetSliderIndicatorModel.None
    implicitWidth: counter ? 50 : dotRow.implicitWidth + 10
    implicitHeight: counter ? 20 : indicator.dotSize + 10
    width: implicitWidth
    height: implicitHeight

    WidgetSliderIndicatorModel {
        id: indicator
    }

    Rectangle {
        anchors.fill: parent
        color: indicator.boxColor
        radius: indicator.boxRadius
    }

    Row {
        id: dotRow
        objectName: "indicatorDots"
        visible: root.dots
        anchors.centerIn: parent
        spacing: 5

        Repeater {
            model: root.dots ? indicator.count : 0
            delegate: Item {
                readonly property bool current: index === indicator.currentIndex
                width: indicator.dotSize
                height: indicator.dotSize

                Rectangle {
                    anchors.centerIn: parent
                    width: parent.current ? indicator.dotSize : indicator.otherDotSize
                    height: width
                    radius: width / 2
                    color: parent.current ? indicator.currentDotColor : indicator.otherDotColor
                    border.width: parent.current ? 0 : indicator.otherDotRingWidth
                    border.color: indicator.otherDotRingColor
                }
            }
        }
    }

    DesignText {
        objectName: "indicatorCounter"
        visible: root.counter
        anchors.centerIn: parent
        text: indicator.counterText
        designStyle: indicator.counterStyle
    }
}
