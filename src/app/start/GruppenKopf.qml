import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The heading of one operator's documents: the operator and how many of them are still open.
Item {
    id: kopf

    required property int index
    required property string titel
    required property string zeile
    required property bool vollstaendig
    // The width of the content column.
    property real breite: width

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: reihe.implicitHeight + reihe.y + 6

    RowLayout {
        id: reihe
        x: (kopf.width - width) / 2
        y: kopf.index === 0 ? 12 : 24
        width: kopf.breite
        spacing: 10

        Symbol {
            name: "business"
            groesse: 22
            farbe: Farben.primary
        }
        Label {
            Layout.fillWidth: true
            text: kopf.titel
            elide: Text.ElideRight
            font.pixelSize: Schrift.gruppe
            font.weight: Font.DemiBold
            color: Farben.aufSurface
        }
        Label {
            text: kopf.zeile
            font.pixelSize: Schrift.text
            // Open amber, complete green, as the badges of the tiles.
            color: kopf.vollstaendig ? Farben.vollstaendig : Farben.primary
        }
    }
}
