import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import GuestScreen

// The log viewer: a back button, the save button and the search field; the keyword chips; the
// lines, newest first. A tap opens a line, a long press copies it. `viewModel` is the screen's
// state (ScreenLogsState), which decides every text, colour and limit shown here.
Rectangle {
    id: root

    property QtObject viewModel

    color: "#212121"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            WidgetAppIcon {
                objectName: "logsBack"
                source: "assets/icons/arrow_back.32.svg"
                color: "white"
                iconWidth: 32
                interactive: true
                onTapped: Navigator.pop()
            }

            WidgetAppIcon {
                objectName: "logsShare"
                source: "assets/icons/share.32.svg"
                color: "white"
                iconWidth: 32
                interactive: true
                onTapped: root.viewModel.onShareTap()
            }

            TextField {
                objectName: "logsSearch"
                Layout.fillWidth: true
                placeholderText: root.viewModel.searchHint
                color: "white"
                placeholderTextColor: "#99ffffff"
                background: Rectangle { color: "#0affffff"; radius: 4; border.color: "#3dffffff" }
                onTextChanged: root.viewModel.onSearchTextChanged(text)
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: root.viewModel.chips

                delegate: Rectangle {
                    required property var modelData
                    objectName: "logsChip"
                    width: chipLabel.implicitWidth + 24
                    height: 32
                    radius: 16
                    color: modelData.color
                    border.color: modelData.borderColor

                    Text {
                        id: chipLabel
                        anchors.centerIn: parent
                        text: parent.modelData.label
                        color: parent.modelData.textColor
                        font.family: "Roboto"
                        font.pixelSize: 14
                    }

                    TapHandler {
                        onTapped: root.viewModel.onFilterTap(parent.modelData.keyword)
                        onLongPressed: root.viewModel.onFilterLongTap(parent.modelData.keyword)
                    }
                }
            }
        }

        ListView {
            id: list
            objectName: "logsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 6
            model: root.viewModel.items

            delegate: Column {
                id: row
                required property int index
                required property string dateText
                required property color dateColor
                required property string bodyText
                required property color bodyColor
                required property int maxLines
                required property bool opened
                required property string detailsText

                objectName: "logsRow"
                width: list.width
                spacing: 4

                Row {
                    visible: row.opened
                    spacing: 8
                    Button { text: root.viewModel.copyText; onClicked: root.viewModel.onItemCopyTap(row.index) }
                    Button { text: root.viewModel.shareText; onClicked: root.viewModel.onShareItemTap(row.index) }
                }

                Row {
                    width: parent.width
                    spacing: 8

                    Text {
                        objectName: "logsRowDate"
                        text: row.dateText
                        color: row.dateColor
                        font.family: "Roboto"
                        font.pixelSize: 14
                        maximumLineCount: 1
                    }

                    Text {
                        objectName: "logsRowBody"
                        width: parent.width - x
                        text: row.bodyText
                        textFormat: Text.RichText
                        color: row.bodyColor
                        font.family: "Roboto"
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        maximumLineCount: row.maxLines
                        elide: Text.ElideRight
                    }
                }

                Rectangle {
                    visible: row.detailsText !== ""
                    width: parent.width
                    height: details.implicitHeight + 16
                    color: "transparent"
                    border.color: "#3dffffff"

                    Text {
                        id: details
                        objectName: "logsRowDetails"
                        x: 8
                        y: 8
                        width: parent.width - 16
                        text: row.detailsText
                        textFormat: Text.RichText
                        color: "white"
                        font.family: "Roboto"
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }

                TapHandler {
                    onTapped: root.viewModel.onItemTap(row.index)
                    onLongPressed: root.viewModel.onItemCopyTap(row.index)
                }
            }
        }
    }
}
