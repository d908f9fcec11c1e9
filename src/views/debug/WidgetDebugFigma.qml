import QtQuick
import QtQuick.Layouts
import GuestScreen

// The design overlay's settings: the link of the Figma frame and the overlay switch.
ColumnLayout {
    id: root

    WidgetDebugFigmaModel {
        id: settings
    }

    DebugField {
        objectName: "figmaLink"
        Layout.fillWidth: true
        placeholderText: settings.linkLabel
        inputMethodHints: Qt.ImhUrlCharactersOnly
        text: settings.link
        onTextEdited: settings.onLinkEdited(text)
    }
    DebugSwitch {
        objectName: "figmaSwitch"
        text: settings.switchLabel
        checked: settings.overlayOn
        onToggled: settings.onOverlayChanged(checked)
    }
}
