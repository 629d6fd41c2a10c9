pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Sketches and marked photos of a document; image files dropped here become photos to mark. The
// report lists them in compact rows; the logbook (`karten`) in cards with a larger picture, the
// caption and the buttons to view it and to edit the caption.
Abschnitt {
    id: abschnitt

    required property DokumentBearbeitung bearbeitung
    property bool karten: false
    property string skizzeText: "Skizze"
    property string skizzeSymbol
    property string markierenSymbol
    // From the cards: the attachment {id, art, beschriftung, datei} to view or to caption.
    signal ansehen(var anlage)
    signal beschriften(var anlage)

    titel: "Mängelfotos und Skizzen (" + bearbeitung.anlagen.length + ")"
    untertitel: "Werden dem PDF als eigene Seiten angehängt"

    Repeater {
        model: abschnitt.bearbeitung.anlagen.length
        delegate: ColumnLayout {
            id: eintrag
            required property int index
            readonly property var modelData: abschnitt.bearbeitung.anlagen[index]
            Layout.fillWidth: true
            spacing: 0

            AnlageKarte {
                Layout.fillWidth: true
                visible: abschnitt.karten
                daten: eintrag.modelData
                onAnsehen: abschnitt.ansehen(eintrag.modelData)
                onBeschriften: abschnitt.beschriften(eintrag.modelData)
                onEntfernen: abschnitt.bearbeitung.anlageEntfernen(eintrag.modelData.id)
            }

            RowLayout {
                Layout.fillWidth: true
                visible: !abschnitt.karten
                spacing: 12
                Rectangle {
                    implicitWidth: 56
                    implicitHeight: 56
                    radius: 6
                    color: Farben.surfaceVariant
                    clip: true
                    Image {
                        anchors.fill: parent
                        source: Dateien.url(eintrag.modelData.datei)
                        sourceSize.width: 112
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        cache: false
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: eintrag.modelData.beschriftung !== "" ? eintrag.modelData.beschriftung : eintrag.modelData.art
                        elide: Text.ElideRight
                        font.pixelSize: Schrift.textGross
                        color: Farben.aufSurface
                    }
                    Label {
                        text: eintrag.modelData.art
                        font.pixelSize: Schrift.hinweis
                        color: Farben.aufSurfaceVariant
                    }
                }
                SymbolKnopf {
                    symbol: "delete"
                    tipp: "Anlage entfernen"
                    onClicked: abschnitt.bearbeitung.anlageEntfernen(eintrag.modelData.id)
                }
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: knoepfe.implicitHeight + 16
        radius: 8
        color: ablage.containsDrag ? Farben.primaryContainer : "transparent"
        border.width: ablage.containsDrag ? 2 : 0
        border.color: Farben.primary

        Flow {
            id: knoepfe
            anchors.fill: parent
            anchors.margins: 8
            spacing: 8
            SymbolRahmenKnopf {
                symbol: abschnitt.skizzeSymbol
                text: abschnitt.skizzeText
                onClicked: abschnitt.bearbeitung.skizze()
            }
            SymbolRahmenKnopf {
                symbol: abschnitt.markierenSymbol
                text: "Bild markieren"
                onClicked: abschnitt.bearbeitung.bildMarkieren("")
            }
        }

        DropArea {
            id: ablage
            anchors.fill: parent
            keys: ["text/uri-list"]
            onDropped: drop => {
                for (const url of drop.urls) {
                    const pfad = Dateien.lokalerPfad(url)
                    if (pfad !== "") {
                        abschnitt.bearbeitung.bildMarkieren(pfad)
                        break
                    }
                }
                drop.accept(Qt.CopyAction)
            }
        }
    }
}
