import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One sketch or marked photo of the logbook: its picture (a tap shows it large), its kind, its
// caption, and the buttons to caption and to remove it.
Rectangle {
    id: karte

    // {id, art, beschriftung, datei}
    property var daten: ({})
    signal ansehen()
    signal beschriften()
    signal entfernen()

    implicitHeight: reihe.implicitHeight + 24
    radius: 10
    color: Farben.surfaceContainerLow
    border.width: 1
    border.color: Farben.outlineVariant

    RowLayout {
        id: reihe
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        AbstractButton {
            implicitWidth: 96
            implicitHeight: 96
            Accessible.name: "Anlage ansehen"
            onClicked: karte.ansehen()
            background: Rectangle { radius: 8; color: Farben.surfaceVariant }
            contentItem: AnlageBild {
                quelle: Dateien.url(karte.daten.datei ?? "")
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Label {
                text: karte.daten.art ?? ""
                font.pixelSize: Schrift.klein
                color: Farben.aufSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                readonly property bool leer: (karte.daten.beschriftung ?? "") === ""
                text: leer ? "Ohne Beschriftung" : karte.daten.beschriftung
                font.italic: leer
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.pixelSize: Schrift.textGross
                color: leer ? Farben.aufSurfaceVariant : Farben.aufSurface
            }
        }

        SymbolKnopf {
            symbol: "edit"
            tipp: "Beschriftung"
            onClicked: karte.beschriften()
        }
        SymbolKnopf {
            symbol: "delete"
            tipp: "Entfernen"
            onClicked: karte.entfernen()
        }
    }
}
