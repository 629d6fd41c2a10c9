pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Signing on screen in a frame; returns the signature as a transparent 1400 × 400 PNG.
Page {
    id: seite

    // "monteur", "betreiber" or "stempel".
    property string rolle
    readonly property bool bereit: true

    signal fertig(var ergebnis)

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
        sequences: [StandardKey.Undo]
        enabled: seite.StackView.status === StackView.Active && feld.anzahl > 0
        onActivated: feld.zuruecknehmen()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: "Im Rahmen unterschreiben. Auf dem Tablet geht das mit dem Stift genauer als mit dem Finger."
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: 15
            color: Farben.aufSurfaceVariant
        }

        Item {
            id: platz
            Layout.fillWidth: true
            Layout.fillHeight: true

            Rectangle {
                id: rahmen
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(0, Math.min(900, platz.width, platz.height * 3.5))
                height: width / 3.5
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

        UebernehmenKnopf {
            Layout.fillWidth: true
            Layout.maximumWidth: 760
            Layout.alignment: Qt.AlignHCenter
            enabled: !feld.leer && !feld.exportLaeuft
            onClicked: feld.exportieren()
        }
    }
}
