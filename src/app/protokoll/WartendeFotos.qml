pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrel

// Nameplate photos stored but not yet evaluated: a tap on one, or its button "Jetzt auswerten",
// evaluates it; the small button beside discards it. The logbook shows the card with an icon and
// a line of explanation and larger tiles.
Rectangle {
    id: karte

    required property DokumentBearbeitung bearbeitung
    property string symbol
    property string beschreibung
    property color hintergrund: Farben.surfaceContainerLow
    property color vordergrund: Farben.aufSurface
    property color knopfFarbe: Farben.aufSurfaceVariant
    property int kachelBreite: 80
    property int streifenHoehe: 80 + 52

    visible: bearbeitung.offeneFotos.length > 0
    Layout.fillWidth: true
    implicitHeight: visible ? spalte.implicitHeight + 32 : 0
    radius: 12
    color: hintergrund
    border.width: 1
    border.color: Farben.outlineVariant

    ColumnLayout {
        id: spalte
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Symbol { visible: karte.symbol !== ""; name: karte.symbol; farbe: karte.vordergrund }
            Label {
                Layout.fillWidth: true
                text: "Noch nicht ausgewertet (" + karte.bearbeitung.offeneFotos.length + ")"
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.betont
                font.weight: Font.DemiBold
                color: karte.vordergrund
            }
        }

        Label {
            Layout.fillWidth: true
            visible: karte.beschreibung !== ""
            text: karte.beschreibung
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.text
            color: karte.vordergrund
        }

        ListView {
            Layout.fillWidth: true
            implicitHeight: karte.streifenHoehe
            orientation: ListView.Horizontal
            spacing: 12
            clip: true
            model: karte.bearbeitung.offeneFotos
            delegate: ColumnLayout {
                id: foto
                required property string modelData
                required property int index
                spacing: 4
                AbstractButton {
                    implicitWidth: karte.kachelBreite
                    implicitHeight: karte.streifenHoehe - 52
                    Accessible.name: "Foto " + (foto.index + 1) + " auswerten"
                    enabled: !karte.bearbeitung.beschaeftigt
                    onClicked: karte.bearbeitung.fotoAuswerten(foto.modelData)
                    contentItem: Image {
                        source: Dateien.url(foto.modelData)
                        sourceSize.width: 2 * karte.kachelBreite
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        autoTransform: true
                    }
                    background: Rectangle { color: Farben.surfaceVariant; radius: 8 }
                }
                Row {
                    Layout.alignment: Qt.AlignHCenter
                    Button {
                        flat: true
                        text: "Jetzt auswerten"
                        Accessible.name: text
                        font.pixelSize: Schrift.hinweis
                        font.weight: Font.DemiBold
                        font.capitalization: Font.MixedCase
                        Material.foreground: Farben.primary
                        leftPadding: 8
                        rightPadding: 8
                        enabled: !karte.bearbeitung.beschaeftigt
                        onClicked: karte.bearbeitung.fotoAuswerten(foto.modelData)
                    }
                    SymbolKnopf {
                        symbol: "delete"
                        tipp: "Foto " + (foto.index + 1) + " verwerfen"
                        farbe: karte.knopfFarbe
                        onClicked: karte.bearbeitung.fotoVerwerfen(foto.modelData)
                    }
                }
            }
        }
    }
}
