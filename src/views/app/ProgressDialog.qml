import QtQuick
import GuestScreen

// The view behind and around a blocking request: a veil in the design's progress colour with
// the busy indicator in its centre.
Rectangle {
    objectName: "progressDialog"
    color: DialogStyles.progressDialogColor

    WidgetAppProgressIndicator {
        anchors.centerIn: parent
    }
}
