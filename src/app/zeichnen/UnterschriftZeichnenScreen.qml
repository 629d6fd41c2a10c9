pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Signing on screen in a frame; returns the signature as a transparent 1400 × 400 PNG.
Bildschirm {
    id: seite

    // "monteur", "betreiber" or "stempel".
    property string rolle


    background: Rectangle { color: Farben.surface }

    header: KopfLeiste {
        titel: "Unterschrift " + feld.rollenLabel(seite.rolle)

        SymbolKnopf {
            symbol: "undo"
            tipp: "Letzten Strich zurück"
            farbe: Farben.aufPrimaryContainer
            enabled: feld.anzahl > 0
            onClicked: feld.zuruecknehmen()
        }
        SymbolKnopf {
            symbol: "clear"
            tipp: "Alles löschen"
            farbe: Farben.aufPrimaryContainer
            enabled: feld.anzahl > 0
            onClicked: feld.leeren()
        }
    }

    Shortcut {
        // The linter of Qt 6.4 does not know StandardKey; the shortcut works.
        sequences: [StandardKey.Undo] // qmllint disable unqualified
        enabled: seite.StackView.status === StackView.Active && feld.anzahl > 0
        onActivated: feld.zuruecknehmen()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        // The hint and the frame together in the middle of the free space: a frame kept at 3.5 : 1
        // (the stored picture's shape, so that a signature is never stretched) fills the width of a
        // portrait tablet and then sits where the hand rests, not at the top above a blank screen.
        Item {
            id: platz
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                id: mitte
                anchors.centerIn: parent
                width: parent.width
                spacing: 12

                Label {
                    id: hinweis
                    Layout.fillWidth: true
                    text: "Im Rahmen unterschreiben. Auf dem Tablet geht das mit dem Stift genauer als mit dem Finger."
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    font.pixelSize: Schrift.textGross
                    color: Farben.aufSurfaceVariant
                }

                Rectangle {
                    id: rahmen
                    readonly property real breite: Math.max(0, Math.min(900, platz.width,
                                                                        (platz.height - hinweis.height - mitte.spacing) * 3.5))
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: breite
                    Layout.preferredHeight: breite / 3.5
                    radius: 8
                    color: "white"
                    clip: true

                    UnterschriftFeld {
                        id: feld
                        anchors.fill: parent
                        Accessible.role: Accessible.Canvas
                        Accessible.name: "Unterschriftsfeld"
                        onExportiert: png => seite.fertig(png)
                        onFehler: meldung => Navigation.melden(meldung)
                    }

                    // Above the ink, so that a stroke along the edge does not hide the frame.
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: "transparent"
                        border.width: 1
                        border.color: Farben.outline
                    }
                }
            }
        }

        UebernehmenKnopf {
            Layout.fillWidth: true
            Layout.maximumWidth: 760
            Layout.alignment: Qt.AlignHCenter
            enabled: !feld.leer && !feld.exportLaeuft
            onClicked: feld.exportieren()
        }
    }
}
