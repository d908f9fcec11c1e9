import QtQuick
import QtQuick.Controls

// A text field of the debug pages: white text on a faint box, its label as the hint.
TextField {
    color: "white"
    placeholderTextColor: "#99ffffff"
    font.family: "Roboto"
    background: Rectangle { color: "#0affffff"; radius: 4; border.color: "#3dffffff" }
}
