pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Sketches and marked photos of the report; image files dropped here become photos to mark.
Abschnitt {
    id: abschnitt

    required property ProtokollBearbeitung bearbeitung

    titel: "Mängelfotos und Skizzen (" + bearbeitung.anlagen.length + ")"
    untertitel: "Werden dem PDF als eigene Seiten angehängt"

    Repeater {
        model: abschnitt.bearbeitung.anlagen.length
        delegate: RowLayout {
            id: anlage
            required property int index
            readonly property var modelData: abschnitt.bearbeitung.anlagen[index]
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                implicitWidth: 56
                implicitHeight: 56
                radius: 6
                color: Farben.surfaceVariant
                clip: true
                Image {
                    anchors.fill: parent
                    source: Dateien.url(anlage.modelData.datei)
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
                    text: anlage.modelData.beschriftung !== "" ? anlage.modelData.beschriftung : anlage.modelData.art
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    color: Farben.aufSurface
                }
                Label {
                    text: anlage.modelData.art
                    font.pixelSize: 13
                    color: Farben.aufSurfaceVariant
                }
            }
            SymbolKnopf {
                symbol: "delete"
                tipp: "Anlage entfernen"
                onClicked: abschnitt.bearbeitung.anlageEntfernen(anlage.modelData.id)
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
            RahmenKnopf {
                text: "Skizze"
                Accessible.name: text
                onClicked: abschnitt.bearbeitung.skizze()
            }
            RahmenKnopf {
                text: "Bild markieren"
                Accessible.name: text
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
