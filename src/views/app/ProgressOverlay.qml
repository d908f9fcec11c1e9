import QtQuick
import GuestScreen

// The blocking progress overlay on its own layer above everything: while requests are open it
// fades in over 500 ms and takes every tap; the back action (Escape) cancels the first open
// request when that one can be cancelled. Its content is the progress indicator's builder
// view, or a plain veil with an indicator until start-up sets one.
FocusScope {
    id: root

    objectName: "progressOverlay"
    visible: ProgressIndicator.shown
    focus: visible
    onVisibleChanged: {
        if (visible) {
            fadeIn.restart()
            forceActiveFocus()
        }
    }

    Component.onCompleted: ProgressIndicator.attachView()
    Component.onDestruction: ProgressIndicator.detachView()

    NumberAnimation {
        id: fadeIn
        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: Motion.progress
    }

    Keys.onEscapePressed: ProgressIndicator.cancel()

    MouseArea {
        anchors.fill: parent
    }

    readonly property bool hasBuilder: ProgressIndicator.contentSource.toString() !== ""

    Loader {
        anchors.fill: parent
        active: root.visible && root.hasBuilder
        source: ProgressIndicator.contentSource
    }

    // Until start-up sets the builder: a half-transparent black veil with an indicator.
    Rectangle {
        anchors.fill: parent
        visible: !root.hasBuilder
        color: Qt.rgba(0, 0, 0, 0.4)
        WidgetAppProgressIndicator { anchors.centerIn: parent }
    }
}
