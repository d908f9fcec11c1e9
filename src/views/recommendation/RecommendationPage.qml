import QtQuick
import GuestScreen

// A page of recommended dishes: one alone as a single card, otherwise rows of two from the bottom
// up (a page of two shows its row where the upper row of a full page would be). The space below
// keeps the indicator clear.
Item {
    id: root

    required property WidgetPromoBarModel bar
    property var page: ({})

    readonly property var rows: page.rows || []
    readonly property real contentHeight: height - bar.dishBottomSpace
    readonly property real rowsLeft: (width - 2 * bar.cellWidth - bar.cellSpacing) / 2

    objectName: "recommendationPage"

    WidgetRecommendation {
        visible: root.page.single === true
        width: root.bar.singleCardWidth
        height: implicitHeight
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(0, (root.contentHeight - height) / 2)
        single: true
        dish: visible ? root.rows[0][0] : ({})
        nameSize: root.bar.nameSize
    }

    Repeater {
        model: root.page.single === true ? [] : root.rows
        delegate: Item {
            id: row
            required property var modelData
            required property int index
            // A lone row stands in the upper row's place.
            readonly property int slot: root.page.twoOnly === true ? 1 : index
            x: root.rowsLeft
            y: root.contentHeight - (slot + 1) * root.bar.cellHeight - slot * root.bar.rowSpacing
            width: 2 * root.bar.cellWidth + root.bar.cellSpacing
            height: root.bar.cellHeight

            Repeater {
                model: row.modelData
                delegate: Item {
                    required property var modelData
                    required property int index
                    x: index * (root.bar.cellWidth + root.bar.cellSpacing)
                    width: root.bar.cellWidth
                    height: root.bar.cellHeight

                    WidgetRecommendation {
                        anchors.centerIn: parent
                        width: root.bar.cardWidth
                        height: implicitHeight
                        dish: parent.modelData
                        nameSize: root.bar.nameSize
                    }
                }
            }
        }
    }
}
