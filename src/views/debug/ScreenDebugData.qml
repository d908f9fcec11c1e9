import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import GuestScreen

// The data behind a screen: a back arrow and the payload's title, the share button and the
// search, and the tree of values. A tap on a list's title opens or closes it. `viewModel` is
// the screen's state (ScreenDebugDataState), which decides every text, colour and mark.
Rectangle {
    id: root

    property QtObject viewModel

    color: "black"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            WidgetAppIcon {
                objectName: "debugDataBack"
                source: "assets/icons/arrow_back.32.svg"
                color: "white"
                iconWidth: 32
                interactive: true
                onTapped: Navigator.pop()
            }
            Text {
                objectName: "debugDataTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                text: root.viewModel.title
                color: "white"
                font.family: "Roboto"
                font.pixelSize: 20
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            WidgetAppIcon {
                objectName: "debugDataShare"
                source: "assets/icons/share.32.svg"
                color: "white"
                iconWidth: 32
                interactive: true
                onTapped: root.viewModel.onShareTap()
            }
            DebugField {
                objectName: "debugDataSearch"
                Layout.fillWidth: true
                placeholderText: root.viewModel.searchHint
                onTextChanged: root.viewModel.onSearchTextChanged(text)
            }
        }

        ListView {
            id: list
            objectName: "debugDataList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.viewModel.rows

            delegate: Item {
                id: row
                required property int index
                required property string kind
                required property int depth
                required property string richText
                required property color textColor
                required property color background
                required property int gapBefore
                required property int gapAfter
                required property int fontSize
                required property bool selectable
                required property bool tappable
                required property bool opened
                required property bool opensBox
                required property int closesBoxes

                // The boxes of opened lists: a 2-pixel border and 1 of padding per level.
                readonly property int inset: depth * 3

                objectName: "debugDataRow"
                width: list.width
                height: gapBefore + label.implicitHeight + gapAfter + 8
                        + (opensBox ? 3 : 0) + closesBoxes * 3

                Repeater {
                    model: row.depth
                    delegate: Item {
                        required property int index
                        x: index * 3
                        width: row.width - 2 * x
                        height: row.height
                        Rectangle { width: 2; height: parent.height; color: "#1fffffff" }
                        Rectangle { x: parent.width - 2; width: 2; height: parent.height; color: "#1fffffff" }
                    }
                }
                Rectangle {
                    visible: row.opensBox
                    x: (row.depth - 1) * 3
                    width: row.width - 2 * x
                    height: 2
                    color: "#1fffffff"
                }
                Rectangle {
                    visible: row.closesBoxes > 0
                    x: (row.depth - row.closesBoxes) * 3
                    y: row.height - 2
                    width: row.width - 2 * x
                    height: 2
                    color: "#1fffffff"
                }

                Rectangle {
                    x: row.inset + 3
                    y: row.gapBefore + (row.opensBox ? 3 : 0) + 4
                    width: label.implicitWidth + 8
                    height: label.implicitHeight
                    radius: 4
                    color: row.background
                }
                TextEdit {
                    id: label
                    objectName: "debugDataRowText"
                    x: row.inset + 7
                    y: row.gapBefore + (row.opensBox ? 3 : 0) + 4
                    width: Math.min(implicitWidth, row.width - 2 * row.inset - 14)
                    text: row.richText
                    textFormat: TextEdit.RichText
                    readOnly: true
                    selectByMouse: row.selectable
                    wrapMode: TextEdit.Wrap
                    color: row.textColor
                    font.family: "Roboto"
                    font.pixelSize: row.fontSize
                }
                TapHandler {
                    enabled: row.tappable
                    onTapped: root.viewModel.onRowTap(row.index)
                }
            }
        }
    }
}
