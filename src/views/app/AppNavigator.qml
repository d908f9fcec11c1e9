import QtQuick
import GuestScreen

// The application's navigator view: the home page at the bottom and, above it, one view per
// route of the navigator, later routes over earlier ones. Pages are wrapped in the page
// wrapper; dialogs draw their own veil and frame.
Item {
    id: root

    property Component home

    Component.onCompleted: Navigator.attachView()
    Component.onDestruction: Navigator.detachView()

    PageWrapper {
        anchors.fill: parent
        page: root.home
    }

    Repeater {
        model: Navigator

        delegate: Item {
            id: routeView

            required property NavigatorRoute route

            width: root.width
            height: root.height
            objectName: "route_" + route.name

            Component.onCompleted: {
                if (route.kind === NavigatorRoute.Dialog) {
                    content.setSource(route.source, { route: route })
                } else {
                    content.sourceComponent = pageComponent
                    appear.start()
                }
            }

            Loader {
                id: content
                anchors.fill: parent
                focus: true
            }

            Component {
                id: pageComponent
                PageWrapper {
                    Component.onCompleted: setPage(routeView.route.source, routeView.route.viewModel)
                }
            }

            // A page fades in, or slides in from the side.
            ParallelAnimation {
                id: appear
                NumberAnimation {
                    target: routeView
                    property: "opacity"
                    from: routeView.route.transition === NavigatorRoute.Slide ? 1 : 0
                    to: 1
                    duration: Motion.page
                }
                NumberAnimation {
                    target: routeView
                    property: "x"
                    from: routeView.route.transition === NavigatorRoute.Slide ? root.width : 0
                    to: 0
                    duration: Motion.page
                    easing.type: Easing.OutCubic
                }
            }
        }
    }
}
