import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The scrolling content of a form screen: the whole window scrolls (wheel, touch, scroll bar at
// the window's edge) while the rows stay in a column of at most 760 pixels at the top centre.
Flickable {
    id: flaeche

    property real maxBreite: 760
    default property alias inhalt: spalte.data

    clip: true
    contentWidth: width
    contentHeight: spalte.implicitHeight + 32
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: spalte
        x: (flaeche.width - width) / 2
        y: 16
        width: Math.min(flaeche.width, flaeche.maxBreite) - 32
        spacing: 12
    }
}
