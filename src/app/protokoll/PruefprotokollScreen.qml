pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One inspection report filled in on site: what still stands against release, the nameplate,
// dictation, then the sections of the printed form. Every change is saved by itself.
Bildschirm {
    id: seite

    property ProtokollBearbeitung bearbeitung
    readonly property var f: bearbeitung ? bearbeitung.felder : ({})
    bereit: bearbeitung !== null && bearbeitung.geladen && bearbeitung.fruehereBekannt && !fruehere.bewegt && !bearbeitung.beschaeftigt

    function zurueck() { bearbeitung.zurueck() }
    function speichernAktion() { bearbeitung.speichernAktion() }
    function pdfAktion() { if (!bearbeitung.beschaeftigt) bearbeitung.pdfAnsehen() }

    function setze(pfad: string, wert: var) { bearbeitung.setzen(pfad, wert) }

    Connections {
        target: seite.bearbeitung
        function onSchliessen() { seite.StackView.view.pop() }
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
        FuellKnopf {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 728)
            // A page action with its own key (Ctrl+P), not a stop on the way through the form.
            focusPolicy: Qt.ClickFocus
            text: "Protokoll als PDF ansehen"
            Accessible.name: text
            enabled: !seite.bearbeitung.beschaeftigt
            onClicked: seite.bearbeitung.pdfAnsehen()
        }
    }

    FormularFlaeche {
        id: flaeche
        anchors.fill: parent

        FruehereKarte {
            id: fruehere
            bearbeitung: seite.bearbeitung
        }

        HinweisKarte {
            symbol: seite.bearbeitung.hindernisse.length > 0 ? "checklist" : "verified"
            hintergrund: seite.bearbeitung.hindernisse.length > 0 ? Farben.offenContainer : Farben.vollstaendigContainer
            vordergrund: seite.bearbeitung.hindernisse.length > 0 ? Farben.aufOffenContainer : Farben.aufVollstaendigContainer
            text: seite.bearbeitung.hindernisse.length > 0
                  ? "Noch offen:\n• " + Array.from(seite.bearbeitung.hindernisse).join("\n• ")
                  : "Alle Pflichtangaben vorhanden, das Protokoll kann unterschrieben werden."
        }

        ZuPruefenKarte {
            notizen: seite.bearbeitung.zuPruefen
            onKontrolliert: seite.bearbeitung.kontrolliert()
        }

        TypenschildKarte {
            bearbeitung: seite.bearbeitung
            ausgelesen: (seite.f["typ"] ?? "") !== ""
        }

        WartendeFotos {
            bearbeitung: seite.bearbeitung
        }

        DiktatKarte {
            Layout.fillWidth: true
            titel: "Angaben sprechen oder schreiben"
            hinweis: "Einfach drauflos erzählen, was an der Anlage auffällt oder gemessen wurde. Die KI ordnet die Angaben den Feldern zu, du siehst vorher eine Übersicht."
            auswertung: seite.bearbeitung.diktat
        }

        Abschnitt {
            titel: "Auftrag, Betreiber und Anlage"
            untertitel: "Kopf des Protokolls"
            offen: true

            Nebeneinander {
                Layout.fillWidth: true
                gewichte: [3, 1]
                TextZeile { dokument: seite.bearbeitung; pfad: "auftrags_nr"; titel: "Auftrag-Nr." }
                TextZeile { dokument: seite.bearbeitung; pfad: "tor_nr"; titel: "Tor-Nr." }
            }
            VorschlagZeile {
                dokument: seite.bearbeitung
                pfad: "betreiber_name"
                titel: "Betreiber (Name / Firma)"
                vorschlaege: seite.bearbeitung.betreiberVorschlaege
            }
            TextZeile { dokument: seite.bearbeitung; pfad: "betreiber_strasse"; Layout.fillWidth: true; titel: "Straße" }
            Nebeneinander {
                Layout.fillWidth: true
                gewichte: [2, 5]
                TextZeile { dokument: seite.bearbeitung; pfad: "betreiber_plz"; titel: "PLZ"; tastatur: "zahl" }
                TextZeile { dokument: seite.bearbeitung; pfad: "betreiber_ort"; titel: "Ort" }
            }
            TextZeile { dokument: seite.bearbeitung; pfad: "telefon"; Layout.fillWidth: true; titel: "Telefon"; tastatur: "telefon" }
            GpsKnopf {}
            Trenner {}
            VorschlagZeile {
                dokument: seite.bearbeitung
                pfad: "hersteller"
                titel: "Hersteller der Anlage"
                vorschlaege: seite.bearbeitung.herstellerVorschlaege
            }
            Nebeneinander {
                Layout.fillWidth: true
                TextZeile { dokument: seite.bearbeitung; pfad: "produkt_nr"; titel: "Produkt-Nr." }
                TextZeile { dokument: seite.bearbeitung; pfad: "typ"; titel: "Typ" }
                TextZeile { dokument: seite.bearbeitung; pfad: "baujahr"; titel: "Baujahr"; tastatur: "zahl" }
            }
            Nebeneinander {
                Layout.fillWidth: true
                TextZeile { dokument: seite.bearbeitung; pfad: "breite"; titel: "Torgröße Breite"; einheit: "mm"; tastatur: "zahl" }
                TextZeile { dokument: seite.bearbeitung; pfad: "hoehe"; titel: "Höhe"; einheit: "mm"; tastatur: "zahl" }
            }
            Nebeneinander {
                Layout.fillWidth: true
                TextZeile { dokument: seite.bearbeitung; pfad: "beschlag"; titel: "Beschlag" }
                TextZeile { dokument: seite.bearbeitung; pfad: "fluegelgewicht_kg"; titel: "Flügelgewicht"; einheit: "kg"; tastatur: "zahl" }
            }
        }

        Abschnitt {
            titel: "Antrieb"
            untertitel: seite.bearbeitung.antriebUntertitel

            Nebeneinander {
                Layout.fillWidth: true
                VorschlagZeile {
                    dokument: seite.bearbeitung
                    pfad: "antrieb_hersteller"
                    titel: "Hersteller"
                    vorschlaege: seite.bearbeitung.herstellerVorschlaege
                }
                TextZeile { dokument: seite.bearbeitung; pfad: "antrieb_typ"; titel: "Typ" }
            }
            Nebeneinander {
                Layout.fillWidth: true
                TextZeile { dokument: seite.bearbeitung; pfad: "netzanschluss_v"; titel: "Netzanschluss"; einheit: "V"; tastatur: "zahl" }
                TextZeile { dokument: seite.bearbeitung; pfad: "steuerspannung_v"; titel: "Steuerspannung"; einheit: "V"; tastatur: "zahl" }
                TextZeile { dokument: seite.bearbeitung; pfad: "leistung_kw"; titel: "Leistung"; einheit: "kW"; tastatur: "dezimal" }
            }
        }

        Abschnitt {
            titel: "Art der Prüfung, Prüfer, Datum"
            untertitel: "Wartung und/oder Sicherheitsprüfung"
            offen: true

            AnkreuzZeile { dokument: seite.bearbeitung; pfad: "wartung"; titel: "Wartung" }
            AnkreuzZeile { dokument: seite.bearbeitung; pfad: "sicherheitspruefung"; titel: "Sicherheitsprüfung" }
            VorschlagZeile {
                dokument: seite.bearbeitung
                pfad: "pruefer"
                titel: "Prüfer"
                vorschlaege: seite.bearbeitung.prueferVorschlaege
            }
            DatumZeile {
                titel: "Datum"
                datum: seite.bearbeitung.datum
                onGeaendert: d => seite.bearbeitung.datumSetzen(d)
            }
        }

        Abschnitt {
            titel: "Wartungs- / Funktionsprüfung (" + seite.bearbeitung.funktionErledigt + "/" + seite.bearbeitung.funktionGesamt + ")"
            untertitel: "Türsystem · Mechanik · Elektrik"

            Repeater {
                // Counted models: rows of objects would hand each key to the delegate as a role.
                model: seite.bearbeitung.funktionsGruppen.length
                delegate: ColumnLayout {
                    id: gruppe
                    required property int index
                    readonly property var modelData: seite.bearbeitung.funktionsGruppen[index]
                    Layout.fillWidth: true
                    spacing: 0
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.fillWidth: true
                            text: gruppe.modelData.titel
                            wrapMode: Text.WordWrap
                            font.pixelSize: Schrift.textGross
                            font.weight: Font.DemiBold
                            color: Farben.primary
                        }
                        Button {
                            flat: true
                            text: "alle erledigt"
                            Accessible.name: gruppe.modelData.titel + ": alle erledigt"
                            font.capitalization: Font.MixedCase
                            onClicked: seite.bearbeitung.gruppeErledigt(gruppe.index)
                        }
                    }
                    Repeater {
                        model: gruppe.modelData.punkte.length
                        delegate: AnkreuzZeile {
                            required property int index
                            readonly property var modelData: gruppe.modelData.punkte[index]
                            titel: modelData.nummer + "  " + modelData.label
                            kastenHinten: true
                            dokument: seite.bearbeitung
                            pfad: "funktion." + modelData.schluessel
                        }
                    }
                }
            }
        }

        Abschnitt {
            titel: "Sicherheitsprüfung"
            untertitel: "(Überprüfung der sicherheitsrelevanten Ausstattung der Türanlage ohne weitere Wartungsarbeiten.)"

            Button {
                Layout.alignment: Qt.AlignRight
                flat: true
                text: "alle erledigt"
                Accessible.name: "Sicherheitsprüfung: alle erledigt"
                font.capitalization: Font.MixedCase
                onClicked: seite.bearbeitung.sicherheitErledigt()
            }
            Repeater {
                model: seite.bearbeitung.sicherheitsPunkte.length
                delegate: AnkreuzZeile {
                    required property int index
                    readonly property var modelData: seite.bearbeitung.sicherheitsPunkte[index]
                    titel: modelData.nummer + " " + modelData.label
                    kastenHinten: true
                    dokument: seite.bearbeitung
                    pfad: "sicherheit." + modelData.schluessel
                }
            }
            Trenner {}
            Label {
                Layout.fillWidth: true
                text: "Einhaltung der Betriebskräfte (Kurzmessung)"
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.textGross
                font.weight: Font.DemiBold
                color: Farben.aufSurface
            }
            Nebeneinander {
                Layout.fillWidth: true
                TextZeile { dokument: seite.bearbeitung; pfad: "kraft_messung_n"; titel: "Kraftmessung (max. 400 N)"; einheit: "N"; tastatur: "zahl" }
                TextZeile {
                    dokument: seite.bearbeitung
                    pfad: "dynamische_zeit_ms"
                    readonly property bool ganzeZahl: /^\s*\d*\s*$/.test(wert)
                    titel: "Dynamische Zeit (max. 750 ms)"
                    hinweis: "in Millisekunden"
                    einheit: "ms"
                    tastatur: "zahl"
                    // Kept as typed, as every measurement; a value in seconds is named, not changed.
                    hilfe: ganzeZahl ? "" : "Bitte in Millisekunden als ganze Zahl eintragen: 0,5 s sind 500 ms."
                }
            }
            AnkreuzZeile { dokument: seite.bearbeitung; pfad: "kennzeichnungsschild"; titel: "Kennzeichnungsschild vorhanden" }
            AnkreuzZeile { dokument: seite.bearbeitung; pfad: "tordokumentation"; titel: "Tordokumentation vorhanden" }
            AnkreuzZeile { dokument: seite.bearbeitung; pfad: "akku_funk_erneuert"; titel: "Akku erneuert (Funkübertragung)" }
            AnkreuzZeile { dokument: seite.bearbeitung; pfad: "not_akku_erneuert"; titel: "Not-Akku erneuert" }
        }

        Abschnitt {
            titel: "Mängel"
            untertitel: "Festgestellt und beseitigt"

            TextZeile { dokument: seite.bearbeitung; pfad: "festgestellte_maengel"; Layout.fillWidth: true; titel: "Festgestellte Mängel"; zeilen: 5 }
            TextZeile { dokument: seite.bearbeitung; pfad: "beseitigte_maengel"; Layout.fillWidth: true; titel: "Beseitigte Mängel"; zeilen: 5 }
        }

        Abschnitt {
            titel: "Abschluss und Unterschrift"
            untertitel: "Plakette · Monteur · Kunde"

            AnkreuzZeile { dokument: seite.bearbeitung; pfad: "pruefplakette_erhalten"; titel: "Prüfplakette erhalten" }
            TextZeile { dokument: seite.bearbeitung; pfad: "firma"; Layout.fillWidth: true; titel: "Arbeiten durchgeführt von (Firma)" }
            TextZeile {
                dokument: seite.bearbeitung
                pfad: "monteur"
                Layout.fillWidth: true
                titel: "Monteur"
                hilfe: "Die Unterschrift des Monteurs kommt aus den hinterlegten Unterschriften (Einstellungen → Unterschriften und Firmenstempel) und wird in der PDF-Vorschau eingesetzt."
            }
            Trenner {}
            TextZeile { dokument: seite.bearbeitung; pfad: "kunde_name"; Layout.fillWidth: true; titel: "Protokoll erhalten, Name in Druckbuchstaben" }
            KundenUnterschrift {
                Layout.fillWidth: true
                bearbeitung: seite.bearbeitung
            }
        }

        Anlagen {
            bearbeitung: seite.bearbeitung
        }

        Abschnitt {
            visible: seite.bearbeitung.zusatz.length > 0
            titel: "Zusatzdatenblatt (" + seite.bearbeitung.zusatz.length + ")"
            untertitel: "Angaben ohne eigenes Feld im Formular"

            Schalter {
                Layout.fillWidth: true
                titel: "Als eigene Seite ins PDF"
                untertitel: "Hängt dem Protokoll ein Zusatzdatenblatt mit diesen Angaben an."
                an: seite.f["zusatzangaben_im_pdf"] ?? false
                onUmgeschaltet: an => seite.setze("zusatzangaben_im_pdf", an)
            }
            Repeater {
                model: seite.bearbeitung.zusatz.length
                delegate: RowLayout {
                    id: zusatzZeile
                    required property int index
                    readonly property var modelData: seite.bearbeitung.zusatz[index]
                    Layout.fillWidth: true
                    spacing: 12
                    Label {
                        Layout.preferredWidth: 160
                        Layout.alignment: Qt.AlignTop
                        text: zusatzZeile.modelData.label
                        wrapMode: Text.WordWrap
                        font.pixelSize: Schrift.text
                        color: Farben.aufSurfaceVariant
                    }
                    Label {
                        Layout.fillWidth: true
                        text: zusatzZeile.modelData.wert
                        wrapMode: Text.WordWrap
                        font.pixelSize: Schrift.text
                        color: Farben.aufSurface
                    }
                }
            }
        }
    }

    Beschaeftigt {
        anchors.fill: parent
        text: seite.bearbeitung.beschaeftigtText
        visible: seite.bearbeitung.beschaeftigt
    }
}
