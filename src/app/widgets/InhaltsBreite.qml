import QtQuick

// Keeps the content readable on wide desktop windows: a column at the top centre, at most
// `maxBreite` wide, that fills a narrow tablet screen.
Item {
    id: rahmen

    property real maxBreite: 760
    default property alias inhalt: spalte.data

    Item {
        id: spalte
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(rahmen.width, rahmen.maxBreite)
    }
}
