import QtQuick
import QtQuick.Layouts
import GuestScreen

// One promotion card in the layout of the active preset: picture, tag labels and the fitted
// name (basic); the classic card with its tone and frame; the modern card with its dark top and
// frame marks.
Item {
    id: root

    property alias promotion: promo.promotion
    property alias single: promo.single

    objectName: "widgetPromo"

    WidgetPromoModel {
        id: promo
    }

    Loader {
        anchors.fill: parent
        sourceComponent: promo.layout === WidgetPromoModel.Classic ? classic
                        : promo.layout === WidgetPromoModel.Modern ? modern : basic
    }

    // One tag label: a filled chip with the tag's text.
    component Chip: Rectangle {
        id: chip
        property var tag: ({})
        property textStyle labelStyle
        property real padding: Units.w(5)
        implicitWidth: label.implicitWidth + 2 * padding
        implicitHeight: Units.h(20)
        radius: 4
        color: tag.color

        DesignText {
            id: label
            anchors.centerIn: parent
            text: chip.tag.text
            designStyle: chip.labelStyle
            color: chip.tag.textColor
            maximumLineCount: 1
        }
    }

    Component {
        id: basic

        Item {
            PromoBackground {
                anchors.fill: parent
                card: promo
            }

            ColumnLayout {
                x: Units.w(20)
                width: parent.width - Units.w(40)
                height: parent.height
                spacing: 0

                Item { Layout.preferredHeight: Units.h(20) }

                Flow {
                    objectName: "promoTags"
                    Layout.fillWidth: true
                    spacing: Units.w(5)
                    visible: promo.tags.length > 0
                    Repeater {
                        model: promo.tags
                        delegate: Chip {
                            tag: modelData
                            labelStyle: promo.tagStyle
                        }
                    }
                }

                Item { Layout.preferredHeight: promo.tags.length > 0 ? Units.h(10) : 0 }

                WidgetPromoName {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    name: promo.name
                    maxLines: promo.nameMaxLines
                    surface: promo.nameSurface
                }

                Item { Layout.preferredHeight: 20 + promo.indicatorSpace }
            }
        }
    }

    Component {
        id: classic

        Rectangle {
            color: promo.cardColor

            PromoBackground {
                anchors.fill: parent
                card: promo
            }

            WidgetPromoImageToneClassic {
                anchors.fill: parent
                washColor: promo.toneWashColor
                gradientColor: promo.toneGradientColor
            }

            // The frame: top, left and right lines, short marks at the bottom corners.
            Rectangle {
                x: Units.w(20); y: Units.h(20)
                width: parent.width - Units.w(40); height: Units.h(1.5)
                color: promo.frameColor
            }
            Rectangle {
                x: Units.w(20); y: Units.h(20)
                width: Units.w(1.5); height: parent.height - Units.h(40)
                color: promo.frameColor
            }
            Rectangle {
                x: parent.width - Units.w(20) - width; y: Units.h(20)
                width: Units.w(1.5); height: parent.height - Units.h(40)
                color: promo.frameColor
            }
            Rectangle {
                x: Units.w(20); y: parent.height - Units.h(20) - height
                width: Units.w(100); height: Units.h(1.5)
                color: promo.frameColor
            }
            Rectangle {
                x: parent.width - 20 - width; y: parent.height - 20 - height
                width: Units.w(100); height: Units.h(1.5)
                color: promo.frameColor
            }

            ColumnLayout {
                x: Units.w(20)
                width: parent.width - Units.w(40)
                height: parent.height
                spacing: 0

                Item { Layout.preferredHeight: Units.h(30) + Units.h(5) }

                Row {
                    objectName: "promoTags"
                    Layout.alignment: Qt.AlignRight
                    Layout.rightMargin: 15
                    Layout.preferredHeight: promo.tags.length > 0 ? implicitHeight : 0
                    spacing: Units.w(5)
                    Repeater {
                        model: promo.tags
                        delegate: Chip {
                            tag: modelData
                            labelStyle: promo.tagStyle
                            padding: 5
                            implicitHeight: 20
                        }
                    }
                }

                Item { Layout.preferredHeight: Units.h(25) }

                WidgetPromoName {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.leftMargin: 25
                    Layout.rightMargin: 25
                    name: promo.name
                    maxLines: promo.nameMaxLines
                    surface: promo.nameSurface
                }
            }
        }
    }

    Component {
        id: modern

        Item {
            PromoBackground {
                anchors.fill: parent
                anchors.margins: 10
                card: promo
            }

            // The darkened top of the promo.
            Rectangle {
                x: 10; y: 10
                width: parent.width - 20
                height: (parent.height - 20) * 63 / 110
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "black" }
                    GradientStop { position: 1.0; color: "transparent" }
                }
            }

            // Frame marks.
            Rectangle { x: 0; y: 0; width: 45; height: 2; color: promo.frameColor }
            Rectangle { x: parent.width - width; y: 0; width: 45; height: 2; color: promo.frameColor }
            Rectangle { x: 0; y: 0; width: 2; height: parent.height; color: promo.frameColor }
            Rectangle { x: parent.width - width; y: 0; width: 2; height: parent.height; color: promo.frameColor }
            Rectangle { x: 0; y: parent.height - height; width: 20; height: 1.5; color: promo.frameColor }
            Rectangle { x: parent.width - width; y: parent.height - height; width: 20; height: 2; color: promo.frameColor }

            ColumnLayout {
                x: 20
                width: parent.width - 40
                height: parent.height
                spacing: 0

                WidgetPromoName {
                    Layout.fillWidth: true
                    Layout.preferredHeight: (parent.height - 20) * 63 / 110 - 20
                    Layout.leftMargin: 35
                    Layout.rightMargin: 35
                    Layout.topMargin: 20
                    name: promo.name
                    maxLines: promo.nameMaxLines
                    surface: promo.nameSurface
                }

                Item { Layout.preferredHeight: 10 }

                Column {
                    objectName: "promoTags"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 5
                    clip: true
                    Repeater {
                        model: promo.tags
                        delegate: Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(label.implicitWidth + 20, parent.width)
                            height: 30
                            color: "transparent"
                            border.width: 2
                            border.color: modelData.color
                            DesignText {
                                id: label
                                x: 10
                                y: 6
                                width: parent.width - 20
                                text: modelData.text
                                designStyle: promo.tagStyle
                                color: modelData.textColor
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignHCenter
                            }
                        }
                    }
                }

                Item { Layout.preferredHeight: 30 }
            }
        }
    }
}
