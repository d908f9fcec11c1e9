import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import GuestScreen

// The debug settings page: logs, configuration, design overlay, slow requests and the rest.
// `viewModel` is the page's state (ScreenDebugState), which decides every text and state.
Rectangle {
    id: root

    property QtObject viewModel
    readonly property var texts: viewModel.texts

    color: "#212121"

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        clip: true

        ColumnLayout {
            id: column
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 12

            WidgetAppIcon {
                objectName: "debugBack"
                source: "assets/icons/arrow_back.32.svg"
                color: "white"
                iconWidth: 32
                interactive: true
                onTapped: Navigator.pop()
            }

            Button {
                objectName: "debugLogs"
                Layout.fillWidth: true
                implicitHeight: 60
                contentItem: Text {
                    text: root.texts.logs
                    color: "white"
                    font.family: "Roboto"
                    font.pixelSize: 30
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { color: "#f44336"; radius: 4 }
                onClicked: root.viewModel.onLogsTap()
            }

            DebugSection {
                title: root.texts.config

                Text { objectName: "debugCurrentPreset"; text: root.viewModel.currentPresetText; color: "white"; font.family: "Roboto" }
                DebugPills {
                    namePrefix: "debugPreset_"
                    pills: root.viewModel.presetButtons
                    onPicked: index => root.viewModel.onPresetTap(index)
                }
                Text { objectName: "debugCurrentTheme"; text: root.viewModel.currentThemeText; color: "white"; font.family: "Roboto" }
                DebugPills {
                    namePrefix: "debugTheme_"
                    pills: root.viewModel.themeButtons
                    onPicked: index => root.viewModel.onThemeTap(index)
                }
                DebugSwitch {
                    objectName: "debugUseDefaultConfig"
                    text: root.texts.useDefaultConfig
                    checked: root.viewModel.useDefaultConfig
                    onToggled: root.viewModel.onUseDefaultConfigChanged(checked)
                }
                DebugField {
                    objectName: "debugConfigUrl"
                    visible: root.viewModel.showConfigSource
                    Layout.fillWidth: true
                    placeholderText: root.texts.url
                    wrapMode: TextInput.WrapAnywhere
                    text: root.viewModel.configUrl
                    onTextEdited: root.viewModel.configUrl = text
                }
                DebugField {
                    objectName: "debugConfigSecret"
                    visible: root.viewModel.showConfigSource
                    Layout.fillWidth: true
                    placeholderText: root.texts.secret
                    echoMode: TextInput.Password
                    text: root.viewModel.configSecret
                    onTextEdited: root.viewModel.configSecret = text
                }
                Button {
                    objectName: "debugLoadConfig"
                    visible: root.viewModel.showConfigSource
                    text: root.texts.loadConfig
                    onClicked: root.viewModel.onLoadConfigTap()
                }
                Button {
                    objectName: "debugBuiltInConfig"
                    visible: root.viewModel.showConfigSource && root.viewModel.showBuiltInConfig
                    text: root.texts.builtInConfig
                    onClicked: root.viewModel.onBuiltInConfigTap()
                }
            }

            DebugSection {
                title: root.texts.figma
                WidgetDebugFigma { Layout.fillWidth: true }
            }

            DebugSection {
                title: root.texts.slowRequestsTitle

                DebugSwitch {
                    objectName: "debugSlowRequests"
                    text: root.texts.slowRequests
                    checked: root.viewModel.slowRequests
                    onToggled: root.viewModel.onSlowRequestsChanged(checked)
                }
                DebugField {
                    objectName: "debugSlowRequestsUrl"
                    Layout.fillWidth: true
                    placeholderText: root.texts.slowRequestsUrl
                    text: root.viewModel.slowRequestsUrl
                    onTextEdited: root.viewModel.onSlowRequestsUrlEdited(text)
                }
                DebugField {
                    objectName: "debugSlowRequestsMs"
                    Layout.fillWidth: true
                    placeholderText: root.texts.slowRequestsMs
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: root.viewModel.slowRequestsMs
                    onTextEdited: root.viewModel.onSlowRequestsMsEdited(text)
                }
            }

            DebugSection {
                title: root.texts.misc

                DebugSwitch {
                    objectName: "debugSavedLogsInFile"
                    text: root.texts.savedLogsInFile
                    checked: root.viewModel.savedLogsInFile
                    onToggled: root.viewModel.onSavedLogsInFileChanged()
                }
                DebugSwitch {
                    objectName: "debugIcon"
                    text: root.texts.debugIcon
                    checked: root.viewModel.debugIcon
                    onToggled: root.viewModel.onDebugIconChanged(checked)
                }
                Button {
                    objectName: "debugReset"
                    text: root.texts.reset
                    onClicked: root.viewModel.onResetTap()
                }
            }
        }
    }
}
