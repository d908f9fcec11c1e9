import QtQuick
import GuestScreen

// The top of the home screen's left panel: the client card while the order has a client, else
// the anonymous loyalty card. Its height is the card's (0 when the card shows nothing).
Item {
    id: root

    property bool showClient: false

    objectName: "homeGreetingCard"
    implicitHeight: card.item ? card.item.implicitHeight : 0
    height: implicitHeight

    Loader {
        id: card
        width: root.width
        sourceComponent: root.showClient ? clientCard : anonymCard
    }

    Component {
        id: clientCard
        WidgetClient {}
    }
    Component {
        id: anonymCard
        WidgetAnonym {}
    }
}
