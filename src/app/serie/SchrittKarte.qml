import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One step of the series: a card with the step's number in a round badge, its title, and its rows.
// With `nimmtBilder` picture files dropped anywhere on the card are handed on.
Rectangle {
    id: karte

    property int nummer
    property string titel
    property bool nimmtBilder: false
    // While a run goes the doors take these rows as they stood at its start: they cannot be
    // changed meanwhile, and the card says so.
    property bool gesperrt: false
    default property alias inhalt: spalte.data
    signal bilderAbgelegt(var pfade)

    Layout.fillWidth: true
    implicitHeight: rahmen.implicitHeight + 32
    radius: 12
    color: ablage.containsDrag ? Farben.primaryContainer : Farben.karte
    border.width: ablage.containsDrag ? 2 : 1
    border.color: ablage.containsDrag ? Farben.primary : Farben.outlineVariant

    ColumnLayout {
        id: rahmen
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                implicitWidth: 32
                implicitHeight: 32
                radius: 16
                color: Farben.primary
                Label {
                    anchors.centerIn: parent
                    text: karte.nummer
                    font.pixelSize: Schrift.textGross
                    font.weight: Font.DemiBold
                    color: Farben.aufPrimary
                }
            }
            Label {
                Layout.fillWidth: true
                text: karte.titel
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.gruppe
                font.weight: Font.DemiBold
                color: Farben.aufSurface
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: karte.gesperrt
            spacing: 8
            Symbol {
                name: "lock"
                groesse: 18
                farbe: Farben.aufSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                text: "Gesperrt, solange die Serie läuft."
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.text
                color: Farben.aufSurfaceVariant
            }
        }

        ColumnLayout {
            id: spalte
            Layout.fillWidth: true
            // Laid out only once the card has its width: rows whose text wraps would otherwise
            // keep the height of a first pass at no width.
            visible: karte.width > 0
            enabled: !karte.gesperrt
            opacity: karte.gesperrt ? 0.6 : 1
            spacing: 10
        }
    }

    DropArea {
        id: ablage
        anchors.fill: parent
        enabled: karte.nimmtBilder
        keys: ["text/uri-list"]
        onDropped: drop => {
            const pfade = []
            for (const url of drop.urls)
                pfade.push(Dateien.lokalerPfad(url))
            karte.bilderAbgelegt(pfade.filter(p => p !== ""))
            drop.accept(Qt.CopyAction)
        }
    }
}
