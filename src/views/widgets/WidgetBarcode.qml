import QtQuick
import GuestScreen

// A square of side `side` holding the data text `content` drawn as a code of `type` ("qr", "code128", ...).
BarcodeView {
    id: root

    property real side: 0

    objectName: "widgetBarcode"
    width: side
    height: side
}
