import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One stored image (a signature or the stamp): its label, the image or a note that there is none,
// and the ways to replace or delete it. An image file dropped onto the card is read as a scan.
Rectangle {
    id: karte

    property string rolle
    property string label
    // The stored image's URL; empty when none is stored.
    property string bild
    readonly property bool istStempel: rolle === "stempel"

    signal zeichnen()
    signal scanEinlesen()
    signal loeschen()
    signal abgelegt(var pfade)

    Layout.fillWidth: true
    implicitHeight: spalte.implicitHeight + 32
    radius: 12
    color: ablage.containsDrag ? Farben.primaryContainer : Farben.surfaceContainerLow
    border.width: 1
    border.color: ablage.containsDrag ? Farben.primary : Farben.outlineVariant

    ColumnLayout {
        id: spalte
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            // As high with the delete button as without it.
            Layout.minimumHeight: 48
            spacing: 8

            Label {
                Layout.fillWidth: true
                text: karte.label
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.gruppe
                font.weight: Font.DemiBold
                color: Farben.aufSurface
            }
            SymbolKnopf {
                visible: karte.bild !== ""
                symbol: "delete"
                tipp: "Löschen"
                Accessible.name: karte.label + ": Löschen"
                onClicked: karte.loeschen()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 110
            radius: 8
            color: Farben.surface
            border.width: 1
            border.color: Farben.outlineVariant

            Image {
                anchors.fill: parent
                anchors.margins: 8
                visible: karte.bild !== ""
                source: karte.bild
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
                Accessible.role: Accessible.Graphic
                Accessible.name: karte.label + ": hinterlegtes Bild"
            }
            Label {
                anchors.centerIn: parent
                width: parent.width - 32
                visible: karte.bild === ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Noch keine Unterschrift hinterlegt"
                font.pixelSize: Schrift.text
                color: Farben.aufSurfaceVariant
            }
        }

        Label {
            Layout.fillWidth: true
            visible: karte.istStempel
            text: "Stempel kräftig auf weißes Papier setzen, gerade von oben fotografieren oder einscannen. Das Papier wird entfernt, die Stempelfarbe bleibt."
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.hinweis
            color: Farben.aufSurfaceVariant
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8

            SymbolFuellKnopf {
                visible: !karte.istStempel
                symbol: "draw"
                text: "Zeichnen"
                Accessible.name: karte.label + ": Zeichnen"
                onClicked: karte.zeichnen()
            }
            SymbolRahmenKnopf {
                symbol: "image"
                text: "Scan einlesen"
                Accessible.name: karte.label + ": Scan einlesen"
                onClicked: karte.scanEinlesen()
            }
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
            karte.abgelegt(pfade)
            drop.accept(Qt.CopyAction)
        }
    }
}
