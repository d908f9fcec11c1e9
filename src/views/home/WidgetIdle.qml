import QtQuick
import GuestScreen

// The idle carousel: the greeting images full screen, cropped to cover it, on endless pages
// that advance every 6 seconds, with the slider indicator at the bottom centre. The view model
// decides the pages; this view moves as it is told and reports where it settled.
Rectangle {
    id: root

    objectName: "widgetIdle"
    color: idle.backgroundColor

    // The number of pages the view holds: enough to swipe on for days.
    readonly property int pageLimit: 1000000

    WidgetIdleModel {
        id: idle
    }

    ListView {
        id: pages

        objectName: "idlePages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        // Whole pixels while sliding: the software renderer copies a picture at a whole-pixel
        // offset, and blends it span by span on Qt's thread pool at any other.
        pixelAligned: true
        // The neighbours are ready before they slide in.
        cacheBuffer: width
        interactive: idle.count > 0
        model: idle.count > 0 ? root.pageLimit : 0
        visible: idle.count > 0

        function pageX(page) { return originX + page * width }

        delegate: Image {
            required property int index
            objectName: "idleImage"
            width: pages.width
            height: pages.height
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: true
            source: idle.count > 0 ? idle.sources[index % idle.count] : ""
            onStatusChanged: {
                if (status === Image.Error) {
                    idle.imageFailed(source, "image not loaded")
                }
            }
        }

        onContentXChanged: {
            if (width > 0) {
                idle.carousel.positionMoved((contentX - originX) / width)
            }
        }
        onMovementStarted: move.stop()
        onMovementEnded: idle.carousel.pageSettled(Math.round((contentX - originX) / width))

        NumberAnimation {
            id: move
            property int page: 0
            target: pages
            property: "contentX"
            duration: idle.carousel.animationMs
            easing.type: Easing.InOutQuad
            onFinished: idle.carousel.pageSettled(page)
        }

        Connections {
            target: idle.carousel
            function onJumpTo(page) {
                move.stop()
                pages.contentX = pages.pageX(page)
            }
            function onAnimateTo(page) {
                move.stop()
                move.page = page
                move.from = pages.contentX
                move.to = pages.pageX(page)
                move.start()
            }
        }
    }

    // The slider indicator: n pages, the current image, dot limit 6.
    WidgetSliderIndicator {
        objectName: "idleIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Units.h(20)
        count: idle.count
        currentIndex: idle.carousel.currentIndex
        dotLimit: idle.dotLimit
    }

    DebugOverlay {
        objectName: "idleDebugOverlay"
        anchors.fill: parent
        source: idle
    }
}
