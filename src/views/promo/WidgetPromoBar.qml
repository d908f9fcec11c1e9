import QtQuick
import GuestScreen

// The promotion bar: recommended dishes four to a page, then one page per promotion, in an
// endless swiping view that moves on by itself; the page indicator over its bottom.
Item {
    id: root

    readonly property alias model: promoBar
    // The view stands at the model's page; until then its moves are not reported.
    property bool positioned: false

    objectName: "widgetPromoBar"

    WidgetPromoBarModel {
        id: promoBar
        barHeight: root.height
        onJumpTo: page => {
            mover.stop()
            list.positionViewAtIndex(page, ListView.Beginning)
        }
        onAnimateTo: page => {
            mover.stop()
            mover.from = list.contentX
            mover.to = list.originX + page * list.width
            mover.start()
        }
        onPagesChanged: {
            root.positioned = false
            Qt.callLater(root.reposition)
        }
    }

    function reposition() {
        if (promoBar.viewPages > 0 && list.width > 0) {
            mover.stop()
            positioned = false
            list.positionViewAtIndex(promoBar.viewPage, ListView.Beginning)
            positioned = true
            report()
        }
    }

    function report() {
        if (list.width > 0 && promoBar.viewPages > 0)
            promoBar.setPosition((list.contentX - list.originX) / list.width)
    }

    Component.onCompleted: Qt.callLater(reposition)

    NumberAnimation {
        id: mover
        target: list
        property: "contentX"
        duration: 500
        easing.type: Easing.InOutQuad
    }

    Item {
        id: frame
        visible: promoBar.pageCount > 0
        width: promoBar.pageSide + 2 * promoBar.pagePaddingH
        height: promoBar.pageSide + 2 * promoBar.pagePaddingV
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom

        ListView {
            id: list
            objectName: "promoPager"
            x: promoBar.pagePaddingH
            y: promoBar.pagePaddingV
            width: promoBar.pageSide
            height: promoBar.pageSide
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            interactive: promoBar.interactive
            model: promoBar.viewPages
            cacheBuffer: 0
            reuseItems: false
            onWidthChanged: {
                root.positioned = false
                Qt.callLater(root.reposition)
            }
            onContentXChanged: {
                if (root.positioned)
                    root.report()
            }

            clip: true

            delegate: Loader {
                id: pageLoader
                required property int index
                readonly property var page: { promoBar.pageCount; promoBar.singlePromotion; return promoBar.pageAt(index) }
                width: list.width
                height: list.height
                sourceComponent: page.promotion !== undefined ? promoPage : dishPage

                Component {
                    id: promoPage
                    WidgetPromo {
                        promotion: pageLoader.page.promotion
                        single: promoBar.singlePromotion
                        Accessible.name: pageLoader.page.promotion.name
                    }
                }

                Component {
                    id: dishPage
                    RecommendationPage {
                        bar: promoBar
                        page: pageLoader.page
                    }
                }
            }
        }

        // The pages' rounded corners.
        CornerMask {
            x: list.x
            y: list.y
            width: list.width
            height: list.height
            radius: promoBar.cornerRadius
            color: promoBar.surroundColor
        }

        WidgetSliderIndicator {
            anchors.horizontalCenter: list.horizontalCenter
            anchors.bottom: list.bottom
            anchors.bottomMargin: promoBar.indicatorLift
            count: promoBar.pageCount
            currentIndex: promoBar.currentIndex
            dotLimit: 6
        }
    }
}
