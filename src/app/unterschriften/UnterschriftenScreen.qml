pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ostrel

// The fitter's and the operator's signature and the firm's stamp kept on this device: drawn on
// screen, read from a photo or scan (also dropped onto a card), or deleted.
Bildschirm {
    id: seite

    bereit: !modell.beschaeftigt

    background: Rectangle { color: Farben.surface }

    header: KopfLeiste {
        titel: "Unterschriften und Stempel"
    }

    Unterschriften {
        id: modell
    }

    // Always running, shown only while busy: switched on later, the style fades the circle in
    // with an animator that the software renderer never finishes.
    BusyIndicator {
        anchors.centerIn: parent
        running: true
        visible: modell.beschaeftigt
    }

    FormularFlaeche {
        anchors.fill: parent
        visible: !modell.beschaeftigt

        HinweisKarte {
            symbol: "shield"
            text: "Die Unterschrift wird erst beim Erzeugen des PDF eingesetzt, nie automatisch beim Ausfüllen. So steht sie nur unter einem Dokument, das vorher durchgesehen wurde."
        }

        Repeater {
            model: modell.rollen

            delegate: RollenKarte {
                required property var modelData
                rolle: modelData.wert
                label: modelData.label
                bild: modell.bilder[modelData.wert] ?? ""
                onZeichnen: modell.zeichnen(rolle)
                onScanEinlesen: modell.scanEinlesen(rolle)
                onLoeschen: modell.loeschen(rolle)
                onAbgelegt: pfade => modell.bildAblegen(rolle, pfade)
            }
        }
    }
}
