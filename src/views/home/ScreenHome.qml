import QtQuick
import GuestScreen

// The home screen: the idle carousel while no order is open and greeting images are there,
// otherwise the two panels (greeting and promotions on the left, the order on the right) with
// the payment dialog over both while the order is paid. A double tap on the panels shows the
// order view's service buttons for 5 seconds. After the first frame the link is brought up.
Item {
    id: root

    property bool firstFrameSeen: false
    // What the page shows, in one word: "idle" (the carousel), "payment" (the payment dialog
    // over the panels) or "order" (the panels). Pictures of the window are named after it.
    readonly property string shownState: home.mode === ScreenHomeState.Idle ? "idle"
                                                                            : (home.showPayment ? "payment" : "order")

    objectName: "screenHome"

    ScreenHomeState {
        id: home
    }

    Connections {
        target: root.Window.window
        enabled: !root.firstFrameSeen
        function onFrameSwapped() {
            root.firstFrameSeen = true
            home.firstFrameShown()
        }
    }

    WidgetAppScaffold {
        objectName: "HomeScreen_ScaffoldKey"
        anchors.fill: parent
        backgroundColor: home.pageColor

        // Sees every press on the panels without taking one from the order list, a swiping
        // promotion bar or the payment overlay: a double tap anywhere shows the service buttons.
        DoubleTapArea {
            id: panels
            objectName: "homePanels"
            anchors.fill: parent
            visible: home.mode === ScreenHomeState.Panels
            onDoubleTapped: home.onDoubleTap()

            readonly property real leftWidth: width * home.leftFlex / (home.leftFlex + home.rightFlex)

            Rectangle {
                id: leftPanel
                objectName: "leftPanel"
                width: panels.leftWidth
                height: parent.height
                color: home.leftPanelColor
                Behavior on color { ColorAnimation { duration: Motion.theme } }
                HomeGreetingCard {
                    id: greetingCard
                    x: Units.w(20)
                    y: Units.h(20)
                    width: leftPanel.width - Units.w(40)
                    showClient: home.showClient
                }

                // The promotion bar fills the rest of the panel below the card, standing on its
                // bottom.
                Loader {
                    objectName: "promoBarLoader"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: greetingCard.bottom
                    anchors.bottom: parent.bottom
                    anchors.topMargin: Units.h(20)
                    anchors.bottomMargin: Units.h(20)
                    active: home.showPromoBar
                    sourceComponent: WidgetPromoBar {}
                }
            }

            WidgetOrder {
                objectName: "widgetOrder"
                x: panels.leftWidth
                width: parent.width - panels.leftWidth
                height: parent.height
                serviceButtons: home.serviceButtons
            }

            Loader {
                objectName: "paymentLoader"
                anchors.fill: parent
                active: home.showPayment
                sourceComponent: DialogPayment {}
            }
        }

        // The idle carousel takes the whole page; leaving idle mode removes it (and its timer),
        // coming back starts it again at the first page.
        Loader {
            objectName: "idleLoader"
            anchors.fill: parent
            active: home.mode === ScreenHomeState.Idle
            sourceComponent: WidgetIdle {}
        }
    }

    DebugOverlay {
        objectName: "homeDebugOverlay"
        anchors.fill: parent
        source: home
    }
}
