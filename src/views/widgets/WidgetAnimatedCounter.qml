import QtQuick
import GuestScreen

// A number that rolls to `value` over `duration` with an ease curve (see CounterRollController). Shown with
// `precision` decimals, `prefix`, `suffix` and `separator` between thousands.
DesignText {
    id: root

    property real value: 0
    property int precision: 0
    property string prefix
    property string suffix
    property string separator: " "
    property int duration: 2000
    // The number on screen now.
    property real shown: 0

    text: Prices.counterText(shown, precision, separator, prefix, suffix)

    CounterRollController {
        id: rolls
        value: root.value
        onStarted: {
            roller.stop()
            roller.from = from
            roller.to = to
            roller.start()
        }
    }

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
