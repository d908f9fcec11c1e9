import QtQuick
import GuestScreen

// Every page of the navigator goes through this wrapper: the page itself, opaque over the
// pages below it, inside the design overlay tool's layer.
FocusScope {
    id: root

    // The page as a component (the home page), or loaded by setPage.
    property Component page

    function setPage(source, viewModel) {
        loader.setSource(source, { viewModel: viewModel })
    }

    WidgetToolsFigma {
        anchors.fill: parent

        Loader {
            id: loader
            anchors.fill: parent
            focus: true
            sourceComponent: root.page
        }
    }
}
