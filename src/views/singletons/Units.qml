pragma Singleton
import QtQuick
import GuestScreen

// Design lengths to window pixels through the display scale: h for heights, w for widths, f for
// font sizes. Bindings that call these follow a change of the window, since the functions read
// the factors.
QtObject {
    readonly property real heightFactor: DisplayScale.heightFactor
    readonly property real widthFactor: DisplayScale.widthFactor
    readonly property real fontFactor: DisplayScale.fontFactor

    function h(value) { return value * heightFactor }
    function w(value) { return value * widthFactor }
    function f(value) { return value * fontFactor }
}
