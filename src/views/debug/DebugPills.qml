import QtQuick

// A row of pill buttons, the selected one red: `pills` is [{label, selected}].
Row {
    id: root

    property var pills: []
    property string namePrefix
    signal picked(int index)

    spacing: 8

    Repeater {
        model: root.pills
        delegate: Rectangle {
            required property var modelData
            required property int index
            objectName: root.namePrefix + modelData.label
            width: pillText.implicitWidth + 24
            height: 32
            radius: 16
            color: modelData.selected ? "#f44336" : "#1fffffff"
            Text {
                id: pillText
                anchors.centerIn: parent
                text: parent.modelData.label
                color: "white"
                font.family: "Roboto"
                font.pixelSize: 14
            }
            TapHandler { onTapped: root.picked(parent.index) }
        }
    }
}
