pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Series capture: the form, the operator and the details shared by every door, the nameplate
// photos in order, then one run that makes a document per photo, and the list of doors made.
Bildschirm {
    id: seite

    bereit: modell.geladen && !modell.prueftFotos && streifen.geladen
    readonly property var v: modell.vorlage

    // Leaving is refused while a run goes; the model says why.
    function zurueck() {
        if (modell.verlassen())
            seite.StackView.view.pop()
    }

    Serie {
        id: modell
    }

    background: Rectangle { color: Farben.surface }

    header: KopfLeiste {
        titel: "Serien-Erfassung"
    }

    FormularFlaeche {
        id: flaeche
        anchors.fill: parent

        HinweisKarte {
            symbol: "burst_mode"
            text: "Für mehrere Tore desselben Betreibers: Betreiber und gemeinsame Angaben einmal eintragen, dann die Typenschilder der Reihe nach fotografieren. Die App legt für jedes Tor ein eigenes Dokument an und füllt es automatisch aus."
        }

        SchrittKarte {
            nummer: 1
            titel: "Formular"

            FormularWahl {
                formulare: modell.formulare
                gewaehlt: modell.formular
                gesperrt: modell.formularGesperrt
                onGewaehltWorden: name => modell.formular = name
            }
            Label {
                Layout.fillWidth: true
                text: modell.formularBeschreibung
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.text
                color: Farben.aufSurfaceVariant
            }
        }

        SchrittKarte {
            nummer: 2
            titel: "Betreiber"
            gesperrt: modell.laeuft

            VorschlagZeile {
                titel: "Name / Firma"
                wert: seite.v["betreiber_name"] ?? ""
                vorschlaege: modell.betreiberVorschlaege
                onGeaendert: t => modell.setzen("betreiber_name", t)
            }
            TextZeile {
                Layout.fillWidth: true
                titel: "Straße und Hausnummer"
                wert: seite.v["betreiber_strasse"] ?? ""
                onGeaendert: t => modell.setzen("betreiber_strasse", t)
            }
            Nebeneinander {
                Layout.fillWidth: true
                gewichte: [2, 5]
                TextZeile { titel: "PLZ"; tastatur: "zahl"; wert: seite.v["betreiber_plz"] ?? ""; onGeaendert: t => modell.setzen("betreiber_plz", t) }
                TextZeile { titel: "Ort"; wert: seite.v["betreiber_ort"] ?? ""; onGeaendert: t => modell.setzen("betreiber_ort", t) }
            }
            TextZeile {
                Layout.fillWidth: true
                titel: "Telefon"
                tastatur: "telefon"
                wert: seite.v["telefon"] ?? ""
                onGeaendert: t => modell.setzen("telefon", t)
            }
            GpsKnopf {}
        }

        SchrittKarte {
            nummer: 3
            titel: "Gemeinsame Angaben für alle Tore"
            gesperrt: modell.laeuft

            Label {
                Layout.fillWidth: true
                text: "Gilt für jedes Tor dieser Serie. Was vom Typenschild kommt (Typ, Maße, Nummern), liest die App je Tor selbst."
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.text
                color: Farben.aufSurfaceVariant
            }
            DiktatKarte {
                Layout.fillWidth: true
                titel: "Gemeinsame Angaben sprechen oder schreiben"
                hinweis: "Zum Beispiel: „Alle Antriebe Hörmann WA 400, Steuerspannung 24 Volt, Netz 400 Volt. Wartung und Sicherheitsprüfung, alles geprüft, keine Mängel. Prüfer Tobias Brenner.“"
                auswertung: modell.diktat
            }
            Nebeneinander {
                Layout.fillWidth: true
                TextZeile { titel: "Antrieb Typ"; wert: seite.v["antrieb_typ"] ?? ""; onGeaendert: t => modell.setzen("antrieb_typ", t) }
                VorschlagZeile {
                    titel: "Antrieb Hersteller"
                    wert: seite.v["antrieb_hersteller"] ?? ""
                    vorschlaege: modell.herstellerVorschlaege
                    onGeaendert: t => modell.setzen("antrieb_hersteller", t)
                }
            }
            Nebeneinander {
                Layout.fillWidth: true
                TextZeile { titel: "Steuerspannung"; einheit: "V"; tastatur: "zahl"; wert: seite.v["steuerspannung_v"] ?? ""; onGeaendert: t => modell.setzen("steuerspannung_v", t) }
                TextZeile { titel: "Netzanschluss"; einheit: "V"; tastatur: "zahl"; wert: seite.v["netzanschluss_v"] ?? ""; onGeaendert: t => modell.setzen("netzanschluss_v", t) }
            }
            Nebeneinander {
                Layout.fillWidth: true
                VorschlagZeile {
                    titel: "Prüfer"
                    wert: seite.v["pruefer"] ?? ""
                    vorschlaege: modell.prueferVorschlaege
                    onGeaendert: t => modell.setzen("pruefer", t)
                }
                DatumZeile {
                    titel: "Datum"
                    datum: modell.datum
                    onGeaendert: d => modell.datumSetzen(d)
                }
            }
            AnkreuzZeile {
                visible: modell.formular === "protokoll"
                titel: "Wartung"
                wert: seite.v["wartung"] ?? false
                onGeaendert: w => modell.setzen("wartung", w)
            }
            AnkreuzZeile {
                visible: modell.formular === "protokoll"
                titel: "Sicherheitsprüfung"
                wert: seite.v["sicherheitspruefung"] ?? false
                onGeaendert: w => modell.setzen("sicherheitspruefung", w)
            }
            Label {
                Layout.fillWidth: true
                visible: modell.formular === "protokoll" && modell.diktatZusammenfassung !== ""
                text: modell.diktatZusammenfassung
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.text
                color: Farben.primary
            }
        }

        SchrittKarte {
            id: fotoSchritt
            nummer: 4
            titel: "Typenschilder fotografieren"
            // Picture files dropped onto the step join the selection like picked ones.
            nimmtBilder: !modell.laeuft
            onBilderAbgelegt: pfade => modell.fotosHinzufuegen(pfade)

            Nebeneinander {
                Layout.fillWidth: true
                gewichte: [3, 1]
                TextZeile {
                    titel: "Bezeichnung"
                    wert: modell.praefix
                    hilfe: modell.namensHilfe
                    nurLesen: modell.laeuft
                    onGeaendert: t => modell.praefix = t
                }
                TextZeile {
                    titel: "Start-Nr."
                    tastatur: "zahl"
                    wert: modell.startNr
                    nurLesen: modell.laeuft
                    onGeaendert: t => modell.startNr = t
                }
            }
            SymbolRahmenKnopf {
                symbol: "add_photo_alternate"
                text: "Fotos wählen"
                enabled: !modell.laeuft && !modell.prueftFotos
                onClicked: modell.fotosWaehlen()
            }
            FotoStreifen {
                id: streifen
                visible: modell.fotos.length > 0
                serie: modell
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: modell.laeuft
            spacing: 8

            Fortschritt {
                Layout.fillWidth: true
                wert: modell.gesamt > 0 ? (modell.aktuell - 1) / modell.gesamt : -1
            }
            Label {
                Layout.fillWidth: true
                text: modell.statusText
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.textGross
                color: Farben.aufSurface
            }
            SymbolRahmenKnopf {
                symbol: "stop"
                text: modell.stopGewuenscht ? "Wird nach diesem Tor beendet …" : "Nach diesem Tor beenden"
                enabled: !modell.stopGewuenscht
                onClicked: modell.anhalten()
            }
        }

        FuellKnopf {
            Layout.fillWidth: true
            visible: !modell.laeuft && modell.fotos.length > 0
            text: modell.startText
            Accessible.name: text
            enabled: !modell.prueftFotos
            onClicked: modell.starten()
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: modell.ergebnisse.length > 0
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Label {
                    Layout.fillWidth: true
                    text: modell.ergebnisKopf
                    wrapMode: Text.WordWrap
                    font.pixelSize: Schrift.gruppe
                    font.weight: Font.DemiBold
                    color: Farben.aufSurface
                }
                RahmenKnopf {
                    visible: modell.sammelPdfMoeglich
                    text: "Sammel-PDF"
                    Accessible.name: text
                    leftPadding: 16
                    rightPadding: 16
                    enabled: !modell.laeuft
                    onClicked: modell.sammelPdf()
                }
            }

            Repeater {
                // Counted: rows of objects would hand each key to the delegate as a role.
                model: modell.ergebnisse.length
                delegate: ErgebnisKarte {
                    required property int index
                    readonly property var ergebnis: modell.ergebnisse[index]
                    bezeichnung: ergebnis.bezeichnung
                    zeile: ergebnis.zeile
                    zustand: ergebnis.zustand
                    enabled: !modell.laeuft
                    onClicked: modell.oeffnen(index)
                }
            }
        }
    }
}
