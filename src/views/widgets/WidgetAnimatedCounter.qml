import QtQuick
import GuestScreen

// A number that rolls from the value it was last given to `value` over `duration` with an ease
// curve; the first roll starts at 0. Shown with `precision` decimals, `prefix`, `suffix` and
// `separator` between thousands.
DesignText {
    id: root

    property real value: 0
    property int precision: 0
    property string prefix
    property string suffix
    property string separator: " "
    property int duration: 2000
    // The number on screen now, and the value the last roll went to.
    property real shown: 0
    property real endValue: 0

    text: Prices.counterText(shown, precision, separator, prefix, suffix)

    function roll() {
        if (value === endValue)
            return
        roller.stop()
        roller.from = endValue
        roller.to = value
        endValue = value
        roller.start()
    }

    onValueChanged: roll()
    Component.onCompleted: roll()

    NumberAnimation {
        id: roller
        target: root
        property: "shown"
        duration: root.duration
        // The standard "ease" curve.
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.25, 0.1, 0.25, 1.0, 1.0, 1.0]
    }
}
