import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Reading a nameplate: a picked image, or image files dropped onto the card.
Rectangle {
    id: karte

    required property DokumentBearbeitung bearbeitung
    property bool ausgelesen: false
    property string symbol: "photo_camera"
    // What the reading fills in on this document.
    property string beschreibung: "Füllt Hersteller, Typ, Produkt-Nr., Baujahr, Maße, Beschlag und Gewicht automatisch, jeder Wert wird vorher zur Kontrolle angezeigt."
    property string knopfSymbol

    Layout.fillWidth: true
    implicitHeight: spalte.implicitHeight + 32
    radius: 12
    color: ablage.containsDrag ? Farben.primaryContainer : Farben.karte
    border.width: ablage.containsDrag ? 2 : 1
    border.color: ablage.containsDrag ? Farben.primary : Farben.outlineVariant

    ColumnLayout {
        id: spalte
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        RowLayout {
            spacing: 8
            Symbol { name: karte.symbol; farbe: Farben.primary }
            Label {
                text: "Typenschild auslesen"
                font.pixelSize: Schrift.gruppe
                font.weight: Font.DemiBold
                color: Farben.aufSurface
            }
            Symbol { visible: karte.ausgelesen; name: "check_circle"; farbe: Farben.vollstaendig; groesse: 20 }
        }
        Label {
            Layout.fillWidth: true
            text: karte.beschreibung
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.text
            color: Farben.aufSurfaceVariant
        }
        SymbolRahmenKnopf {
            symbol: karte.knopfSymbol
            text: "Bild wählen"
            enabled: !karte.bearbeitung.beschaeftigt
            onClicked: karte.bearbeitung.typenschildErfassen()
        }
    }

    DropArea {
        id: ablage
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: drop => {
            const pfade = []
            for (const url of drop.urls)
                pfade.push(Dateien.lokalerPfad(url))
            karte.bearbeitung.bilderLesen(pfade.filter(p => p !== ""))
            drop.accept(Qt.CopyAction)
        }
    }
}
