import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One logbook filled in page by page in the order of the printed form, with the three ways of
// filling it without typing (nameplate photo, dictation, earlier logbooks' values) and at all
// times what still stands against its release. Every change is saved by itself.
Bildschirm {
    id: seite

    property PruefbuchBearbeitung bearbeitung
    readonly property var f: bearbeitung ? bearbeitung.felder : ({})
    // Loaded, nothing running, and none of the screen's own dialogs still moving in or out.
    bereit: bearbeitung !== null && bearbeitung.geladen && bearbeitung.fruehereBekannt && !fruehere.bewegt && !bearbeitung.beschaeftigt
                                   && !beschriftung.bewegt && !bericht.bewegt && !ansicht.bewegt

    // Back closes an open dialog of the screen first; while a reading runs the screen stays and
    // says why.
    function zurueck() {
        for (const dialog of [beschriftung, bericht, ansicht]) {
            if (dialog.visible) {
                dialog.close()
                return
            }
        }
        bearbeitung.zurueck()
    }
    function speichernAktion() { bearbeitung.speichernAktion() }
    function pdfAktion() { bearbeitung.pdfAnsehen() }

    Connections {
        target: seite.bearbeitung
        function onSchliessen() { seite.StackView.view.pop() }
        function onBeschriftungGewuenscht(anlageId: string, text: string) { beschriftung.oeffnen(anlageId, text) }
        function onUebernahmeBerichtGewuenscht(teile: var) { bericht.zeige(teile) }
    }

    background: Rectangle { color: Farben.surface }

    header: KopfLeiste {
        titel: seite.bearbeitung ? seite.bearbeitung.titel : ""
        SymbolKnopf {
            symbol: "save"
            tipp: "Speichern"
            farbe: Farben.aufPrimaryContainer
            onClicked: seite.bearbeitung.speichernAktion()
        }
    }

    footer: Rectangle {
        implicitHeight: 84
        color: Farben.surface
        Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: Farben.outlineVariant }
        SymbolFuellKnopf {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 728)
            // A page action with its own key (Ctrl+P), not a stop on the way through the form.
            focusPolicy: Qt.ClickFocus
            symbol: "picture_as_pdf"
            text: "Prüfbuch als PDF ansehen"
            Accessible.name: text
            onClicked: seite.bearbeitung.pdfAnsehen()
        }
    }

    FormularFlaeche {
        anchors.fill: parent

        FruehereKarte {
            id: fruehere
            bearbeitung: seite.bearbeitung
        }

        FortschrittKarte {
            hindernisse: seite.bearbeitung.hindernisse
        }

        ZuPruefenKarte {
            notizen: seite.bearbeitung.zuPruefen
            onKontrolliert: seite.bearbeitung.kontrolliert()
        }

        TypenschildKarte {
            bearbeitung: seite.bearbeitung
            ausgelesen: (seite.f["anlage.typ"] ?? "") !== ""
            symbol: "document_scanner"
            knopfSymbol: "folder_open"
            beschreibung: "Füllt Hersteller, Typ, Maße, Gewicht, Beschlag und Federspannung auf Seite 3 automatisch aus. Jeder Wert wird vorher zur Kontrolle angezeigt."
        }

        WartendeFotos {
            bearbeitung: seite.bearbeitung
            symbol: "cloud_off"
            beschreibung: "Diese Fotos sind auf dem Gerät gespeichert. Sobald wieder Netz da ist, hier antippen und auswerten lassen."
            hintergrund: Farben.secondaryContainer
            vordergrund: Farben.aufSecondaryContainer
            knopfFarbe: Farben.aufSecondaryContainer
            kachelBreite: 90
            streifenHoehe: 130
        }

        DiktatKarte {
            Layout.fillWidth: true
            titel: "Angaben sprechen oder schreiben"
            hinweis: "Einfach drauflos erzählen, was an der Anlage auffällt oder gemessen wurde. Die KI ordnet die Angaben den Feldern zu, du siehst vorher eine Übersicht."
            auswertung: seite.bearbeitung.diktat
        }

        DeckblattAbschnitt { bearbeitung: seite.bearbeitung; offen: true }
        AnlageAbschnitt { bearbeitung: seite.bearbeitung }
        SteuerungAbschnitt { bearbeitung: seite.bearbeitung }
        AbnahmeAbschnitt { bearbeitung: seite.bearbeitung }
        PruefnachweiseAbschnitt { bearbeitung: seite.bearbeitung; offen: seite.bearbeitung.zielNachweis >= 0 }
        KonformitaetAbschnitt { bearbeitung: seite.bearbeitung }

        Anlagen {
            bearbeitung: seite.bearbeitung
            karten: true
            titel: "Skizzen und Fotos (" + seite.bearbeitung.anlagen.length + ")"
            untertitel: "Werden dem PDF als eigene Seiten angehängt"
            hinweis: "Statt der zwei leeren Karopapier-Seiten des Originals bekommt jede Skizze und jedes markierte Foto eine eigene Seite, nur wenn auch etwas darauf ist."
            skizzeText: "Skizze zeichnen"
            skizzeSymbol: "grid_on"
            markierenSymbol: "add_photo_alternate"
            onAnsehen: anlage => ansicht.zeige(anlage)
            onBeschriften: anlage => beschriftung.oeffnen(anlage.id, anlage.beschriftung)
        }

        ZusatzAbschnitt { bearbeitung: seite.bearbeitung }
        PdfUmfangAbschnitt { bearbeitung: seite.bearbeitung }
    }

    Beschaeftigt {
        id: beschaeftigt
        anchors.fill: parent
        text: seite.bearbeitung.beschaeftigtText
        visible: seite.bearbeitung.beschaeftigt

        // Below the card: how long a reading takes.
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.verticalCenter
            anchors.topMargin: 60
            text: "etwa 15 bis 20 Sekunden"
            font.pixelSize: Schrift.hinweis
            color: Farben.aufBild
        }
    }

    BeschriftungDialog {
        id: beschriftung
        onUebernommen: (anlageId, text) => seite.bearbeitung.beschriftungSetzen(anlageId, text)
    }

    UebernahmeBericht {
        id: bericht
    }

    AnlageAnsicht {
        id: ansicht
    }
}
