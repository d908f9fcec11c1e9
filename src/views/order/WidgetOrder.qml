import QtQuick
import QtQuick.Layouts
import Qt.labs.qmlmodels
import GuestScreen

// The order view: the title bar with the order number (and, for 5 seconds after a double tap,
// the debug and settings buttons), the scrolling rows, the loyalty tiles and the summary.
// After every update it scrolls to the last line.
Item {
    id: root

    property alias serviceButtons: order.serviceButtons

    WidgetOrderModel {
        id: order
        onScrollPendingChanged: {
            if (scrollPending && !root.Window.window)
                Qt.callLater(root.scrollToEnd)
        }
    }

    // After the frame that laid the update out: to the end in 100 ms, bouncing in. The end is
    // where the top row shows whole; the room that leaves below the last row is the list's
    // bottom margin.
    function scrollToEnd() {
        order.scrolled()
        const tops = []
        for (let i = 0; i < lines.children.length; ++i) {
            const row = lines.children[i]
            if (row.visible && row.height > 0)
                tops.push(row.y)
        }
        const end = order.scrollEnd(tops, list.contentHeight, list.height)
        list.bottomMargin = Math.max(0, end - Math.max(0, list.contentHeight - list.height))
        if (Math.abs(list.contentY - end) < 0.5)
            return
        scroller.stop()
        scroller.from = list.contentY
        scroller.to = end
        scroller.start()
    }

    Connections {
        target: root.Window.window
        enabled: order.scrollPending
        function onFrameSwapped() { root.scrollToEnd() }
    }

    Rectangle {
        id: titleBar
        objectName: "orderTitleBar"
        width: parent.width
        height: Units.h(80)
        color: order.titleBarColor
        Behavior on color { ColorAnimation { duration: Motion.theme } }

        DesignText {
            objectName: "orderTitle"
            x: Units.w(20)
            anchors.verticalCenter: parent.verticalCenter
            width: (buttons.visible ? buttons.x : parent.width - Units.w(20)) - x
            text: order.titleText
            designStyle: order.titleStyle
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Row {
            id: buttons
            objectName: "serviceButtons"
            visible: order.serviceButtons
            anchors.right: parent.right
            anchors.rightMargin: Units.w(20)
            anchors.verticalCenter: parent.verticalCenter
            spacing: Units.w(16)

            WidgetAppIcon {
                objectName: "debugButton"
                source: "assets/icons/bug.32.svg"
                iconWidth: Units.w(32)
                color: order.serviceIconColor
                interactive: true
                onTapped: order.onTapDebug()
            }
            WidgetAppIcon {
                objectName: "settingsButton"
                source: "assets/icons/settings.32.svg"
                iconWidth: Units.w(32)
                color: order.serviceIconColor
                interactive: true
                onTapped: order.onTapSettings()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: titleBar.height + Units.h(20)
        anchors.leftMargin: Units.w(20)
        anchors.rightMargin: Units.w(15)
        anchors.bottomMargin: Units.h(20)
        spacing: 0

        Flickable {
            id: list
            objectName: "orderLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: lines.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: lines
                width: list.width - Units.w(5)

                Repeater {
                    model: order.rows
                    delegate: DelegateChooser {
                        role: "kind"
                        DelegateChoice {
                            roleValue: OrderRowsModel.Product
                            OrderProductRow {
                                objectName: "productRow"
                                width: lines.width
                                priceColumn: order.priceColumn
                            }
                        }
                        DelegateChoice {
                            roleValue: OrderRowsModel.Modifier
                            OrderProductRow {
                                objectName: "modifierRow"
                                width: lines.width
                                priceColumn: order.priceColumn
                            }
                        }
                        DelegateChoice {
                            roleValue: OrderRowsModel.ModifiersTitle
                            OrderModifiersTitleRow {
                                width: lines.width
                            }
                        }
                        DelegateChoice {
                            roleValue: OrderRowsModel.Divider
                            OrderDividerRow {
                                width: lines.width
                            }
                        }
                        DelegateChoice {
                            roleValue: OrderRowsModel.LineEnd
                            OrderLineEndRow {
                                width: lines.width
                            }
                        }
                    }
                }
            }

            NumberAnimation {
                id: scroller
                target: list
                property: "contentY"
                duration: 100
                easing.type: Easing.InBounce
            }
        }

        Item {
            Layout.preferredHeight: Units.h(20)
        }

        Row {
            id: tiles
            objectName: "loyaltyTiles"
            visible: order.showTiles
            Layout.fillWidth: true
            Layout.rightMargin: Units.w(5)
            Layout.preferredHeight: Units.h(90)
            spacing: Units.w(10)

            readonly property real tileWidth: order.showBonusTile ? (width - spacing) / 2 : width

            OrderTile {
                objectName: "promotionsTile"
                width: tiles.tileWidth
                height: tiles.height
                color: order.promotionsTileColor
                textColor: order.promotionsTextColor
                titleText: order.promotionsTitle
                titleStyle: order.tileTitleStyle
                numberStyle: order.tileNumberStyle

                DesignText {
                    objectName: "tileNumber"
                    text: order.promotionsText
                    designStyle: order.tileNumberStyle
                    color: order.promotionsTextColor
                }
            }

            OrderTile {
                objectName: "bonusTile"
                visible: order.showBonusTile
                width: tiles.tileWidth
                height: tiles.height
                color: order.bonusTileColor
                textColor: order.bonusTextColor
                titleText: order.bonusTitle
                titleStyle: order.tileTitleStyle
                numberStyle: order.tileNumberStyle

                WidgetAnimatedCounter {
                    objectName: "tileNumber"
                    value: order.bonusValue
                    prefix: order.bonusPrefix
                    separator: order.bonusSeparator
                    precision: 0
                    designStyle: order.tileNumberStyle
                    color: order.bonusTextColor
                }
            }
        }

        // With the tiles hidden the two spaces meet: 40.h between the list and the summary.
        Item {
            Layout.preferredHeight: Units.h(20)
        }

        WidgetOrderSummary {
            Layout.fillWidth: true
            summary: order.summary
        }
    }
}
