pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One inspection report, or a series as one collection file, as it will be printed: the stored
// fitter's signature and the firm's stamp go in only when switched on here. Printing and saving
// sit in the app bar; Ctrl+P prints, Ctrl+S saves.
Bildschirm {
    id: seite

    // One report id, or the ids of a series in creation order.
    property var protokollIds: []

    bereit: modell.geladen && !modell.arbeitet && !modell.gibtAus
                                   && (modell.fehler !== "" || seiten.gezeichnet || seiten.anzeigeFehler !== "")
    readonly property bool ausgabeMoeglich: String(modell.pdf) !== "" && !modell.arbeitet && !modell.gibtAus

    function pdfAktion() {
        if (seite.ausgabeMoeglich)
            modell.drucken()
    }

    function speichernAktion() {
        if (seite.ausgabeMoeglich)
            modell.speichernUnter()
    }

    background: Rectangle { color: Farben.surface }

    header: KopfLeiste {
        titel: modell.titel

        AusgabeKnoepfe {
            vorschau: modell
            moeglich: seite.ausgabeMoeglich
        }
    }

    ProtokollVorschau {
        id: modell
        protokollIds: seite.protokollIds
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        BildSchalter {
            vorschau: modell
            unterschriftTitel: "Unterschrift des Monteurs einsetzen"
        }

        Trenner {
            Layout.topMargin: 0
            Layout.bottomMargin: 0
        }

        VorschauSeiten {
            id: seiten
            Layout.fillWidth: true
            Layout.fillHeight: true
            quelle: modell.pdf
            fehler: modell.fehler
            arbeitet: !modell.geladen || modell.arbeitet
            onErneut: modell.neuAufbauen()
        }
    }
}
