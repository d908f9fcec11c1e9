import QtQuick
import GuestScreen

// A text in a design text style: family, size, weight, width, letter spacing, line height and,
// when the style carries one, colour.
Text {
    id: root

    property textStyle designStyle

    font: designStyle.font
    color: designStyle.color
    lineHeightMode: designStyle.lineHeightPixels > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: designStyle.lineHeightPixels > 0 ? designStyle.lineHeightPixels : 1.0
    topPadding: designStyle.topInset
    bottomPadding: designStyle.bottomInset
    textFormat: Text.PlainText
}
