pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One inspection report, or a series as one collection file, as it will be printed: the stored
// fitter's signature and the firm's stamp go in only when switched on here. Printing and saving
// sit in the app bar; Ctrl+P prints, Ctrl+S saves.
Page {
    id: seite

    // One report id, or the ids of a series in creation order.
    property var protokollIds: []

    readonly property bool bereit: modell.geladen && !modell.arbeitet && !modell.gibtAus
                                   && (modell.fehler !== "" || seiten.gezeichnet || seiten.anzeigeFehler !== "")
    readonly property bool ausgabeMoeglich: modell.pdf.toString() !== "" && !modell.arbeitet && !modell.gibtAus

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

        SymbolKnopf {
            symbol: "print"
            tipp: "Drucken"
            farbe: Farben.aufPrimaryContainer
            enabled: seite.ausgabeMoeglich
            onClicked: modell.drucken()
        }
        SymbolKnopf {
            symbol: "save"
            tipp: "Speichern unter"
            farbe: Farben.aufPrimaryContainer
            enabled: seite.ausgabeMoeglich
            onClicked: modell.speichernUnter()
        }
    }

    ProtokollVorschauModel {
        id: modell
        protokollIds: seite.protokollIds
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: schalter.implicitHeight + 12

            ColumnLayout {
                id: schalter
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: 6
                width: Math.min(parent.width, 760) - 32
                spacing: 4

                Schalter {
                    Layout.fillWidth: true
                    symbol: "draw"
                    titel: "Unterschrift des Monteurs einsetzen"
                    untertitel: modell.unterschriftHinweis
                    enabled: modell.geladen && modell.unterschriftHinterlegt
                    an: modell.unterschriftEinsetzen
                    onUmgeschaltet: an => modell.unterschriftEinsetzen = an
                }
                Schalter {
                    Layout.fillWidth: true
                    symbol: "approval"
                    titel: "Firmenstempel einsetzen"
                    untertitel: modell.stempelHinweis
                    enabled: modell.geladen && modell.stempelHinterlegt
                    an: modell.stempelEinsetzen
                    onUmgeschaltet: an => modell.stempelEinsetzen = an
                }
            }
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
