import QtQuick

Item {
    id: screenHome
    objectName: "screenHome"
}
