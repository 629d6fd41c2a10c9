import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One logbook printed onto the form template, as it will be printed: stored signatures and the
// stamp go in only when switched on here; the calibration view frames every field. The menu leads
// to the position editor and the signature screen; coming back, the preview is made afresh.
// Ctrl+P prints, Ctrl+S saves.
Bildschirm {
    id: seite

    property string pruefbuchId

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
        titel: "Prüfbuch"

        SymbolKnopf {
            // Crossed out while the fields are not shown.
            symbol: modell.kalibrierung ? "grid_on" : "grid_off"
            tipp: "Feldpositionen einblenden"
            farbe: Farben.aufPrimaryContainer
            Accessible.role: Accessible.CheckBox
            Accessible.checked: modell.kalibrierung
            onClicked: modell.kalibrierung = !modell.kalibrierung
        }
        AusgabeKnoepfe {
            vorschau: modell
            moeglich: seite.ausgabeMoeglich
        }
        SymbolKnopf {
            id: mehrKnopf
            symbol: "more_vert"
            tipp: "Menü"
            farbe: Farben.aufPrimaryContainer
            onClicked: menue.open()

            Menu {
                id: menue
                x: mehrKnopf.width - width
                y: mehrKnopf.height

                background: Rectangle {
                    implicitWidth: 260
                    implicitHeight: 48
                    radius: 8
                    color: Farben.surfaceContainer
                    border.width: 1
                    border.color: Farben.outlineVariant
                }

                MenuItem {
                    text: "Felder verschieben"
                    Accessible.name: text
                    onTriggered: modell.felderVerschieben()
                }
                MenuItem {
                    text: "Unterschriften und Stempel"
                    Accessible.name: text
                    onTriggered: modell.unterschriftenUndStempel()
                }
            }
        }
    }

    PruefbuchVorschau {
        id: modell
        pruefbuchId: seite.pruefbuchId
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Banner {
            visible: modell.entwurf !== ""
            symbol: "info"
            text: modell.entwurf
        }

        Banner {
            visible: modell.kalibrierung
            symbol: "grid_on"
            color: Farben.error
            vordergrund: Farben.aufError
            text: "Kalibrierung: Jedes Feld ist rot umrandet und beschriftet. Sitzt ein Rahmen falsch, lässt er sich über das Menü mit „Felder verschieben“ korrigieren."
        }

        BildSchalter {
            vorschau: modell
            unterschriftTitel: "Unterschrift einsetzen"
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
            arbeitetText: modell.arbeitetText
            vorab: modell.vorab
            onErneut: modell.neuAufbauen()
        }
    }
}
