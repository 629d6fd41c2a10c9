import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The app bar of a screen: a back arrow (unless it is the first screen), the title, and the
// screen's actions at the right (children of this element, e.g. SymbolKnopf).
ToolBar {
    id: leiste

    property string titel
    property bool mitZurueck: true
    default property alias aktionen: aktionenZeile.data

    height: 64
    background: Rectangle { color: Farben.primaryContainer }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: leiste.mitZurueck ? 4 : 24
        anchors.rightMargin: 8
        spacing: 4

        SymbolKnopf {
            visible: leiste.mitZurueck
            symbol: "arrow_back"
            tipp: "Zurück"
            farbe: Farben.aufPrimaryContainer
            onClicked: Navigation.zurueck()
        }

        Label {
            Layout.fillWidth: true
            text: leiste.titel
            elide: Text.ElideRight
            font.pixelSize: Schrift.titel
            color: Farben.aufPrimaryContainer
        }

        Row {
            id: aktionenZeile
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
        }
    }
}
