pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The photos picked for the run, in order: a thumbnail each with a small button that takes it out
// again, and under it the name its door will get. Every tile is made, also those scrolled out of
// view, so that the screen's texts name every door.
Flickable {
    id: streifen

    required property Serie serie
    // No thumbnail is still being decoded; pictures wait for it.
    readonly property bool geladen: {
        for (let i = 0; i < kacheln.count; ++i) {
            const kachel = kacheln.itemAt(i)
            if (kachel && kachel.laedt)
                return false
        }
        return true
    }

    Layout.fillWidth: true
    implicitHeight: 130
    contentWidth: reihe.width
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

    Row {
        id: reihe
        height: streifen.height
        spacing: 12

        Repeater {
            id: kacheln
            model: streifen.serie.fotos
            delegate: Item {
                id: foto
                required property string modelData
                required property int index
                readonly property bool laedt: bild.status === Image.Loading

                width: 90
                height: reihe.height

                Rectangle {
                    id: kachel
                    width: 90
                    height: 90
                    radius: 8
                    color: Farben.surfaceVariant
                    clip: true

                    Image {
                        id: bild
                        anchors.fill: parent
                        source: Dateien.url(foto.modelData)
                        sourceSize.width: 180
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        autoTransform: true
                    }
                }

                // Small, on the picture's corner: the whole tile stays a picture.
                ToolButton {
                    id: weg
                    anchors.right: kachel.right
                    anchors.top: kachel.top
                    anchors.margins: 2
                    implicitWidth: 32
                    implicitHeight: 32
                    enabled: !streifen.serie.laeuft
                    text: "Foto " + (foto.index + 1) + " entfernen"
                    Accessible.name: text
                    display: AbstractButton.IconOnly
                    ToolTip.visible: hovered
                    ToolTip.text: "Entfernen"
                    ToolTip.delay: 500
                    onClicked: streifen.serie.fotoEntfernen(foto.index)
                    background: Rectangle {
                        radius: 16
                        color: Qt.rgba(0, 0, 0, weg.enabled ? (weg.down ? 0.7 : 0.55) : 0.25)
                    }
                    contentItem: Symbol {
                        name: "close"
                        groesse: 18
                        farbe: Farben.aufBild
                    }
                }

                Label {
                    anchors.top: kachel.bottom
                    anchors.topMargin: 6
                    width: kachel.width
                    horizontalAlignment: Text.AlignHCenter
                    text: streifen.serie.fotoNamen[foto.index] ?? ""
                    elide: Text.ElideRight
                    font.pixelSize: Schrift.hinweis
                    color: Farben.aufSurfaceVariant
                }
            }
        }
    }
}
