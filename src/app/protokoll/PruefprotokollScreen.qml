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
    bereit: bearbeitung !== null && bearbeitung.geladen && !bearbeitung.beschaeftigt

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
                TextZeile { titel: "Auftrag-Nr."; wert: seite.f["auftrags_nr"] ?? ""; onGeaendert: t => seite.setze("auftrags_nr", t) }
                TextZeile { titel: "Tor-Nr."; wert: seite.f["tor_nr"] ?? ""; onGeaendert: t => seite.setze("tor_nr", t) }
            }
            VorschlagZeile {
                titel: "Betreiber (Name / Firma)"
                wert: seite.f["betreiber_name"] ?? ""
                vorschlaege: seite.bearbeitung.betreiberVorschlaege
                onGeaendert: t => seite.setze("betreiber_name", t)
            }
            TextZeile { Layout.fillWidth: true; titel: "Straße"; wert: seite.f["betreiber_strasse"] ?? ""; onGeaendert: t => seite.setze("betreiber_strasse", t) }
            Nebeneinander {
                Layout.fillWidth: true
                gewichte: [2, 5]
                TextZeile { titel: "PLZ"; tastatur: "zahl"; wert: seite.f["betreiber_plz"] ?? ""; onGeaendert: t => seite.setze("betreiber_plz", t) }
                TextZeile { titel: "Ort"; wert: seite.f["betreiber_ort"] ?? ""; onGeaendert: t => seite.setze("betreiber_ort", t) }
            }
            TextZeile { Layout.fillWidth: true; titel: "Telefon"; tastatur: "telefon"; wert: seite.f["telefon"] ?? ""; onGeaendert: t => seite.setze("telefon", t) }
            GpsKnopf {}
            Trenner {}
            VorschlagZeile {
                titel: "Hersteller der Anlage"
                wert: seite.f["hersteller"] ?? ""
                vorschlaege: seite.bearbeitung.herstellerVorschlaege
                onGeaendert: t => seite.setze("hersteller", t)
            }
            Nebeneinander {
                Layout.fillWidth: true
                TextZeile { titel: "Produkt-Nr."; wert: seite.f["produkt_nr"] ?? ""; onGeaendert: t => seite.setze("produkt_nr", t) }
                TextZeile { titel: "Typ"; wert: seite.f["typ"] ?? ""; onGeaendert: t => seite.setze("typ", t) }
                TextZeile { titel: "Baujahr"; tastatur: "zahl"; wert: seite.f["baujahr"] ?? ""; onGeaendert: t => seite.setze("baujahr", t) }
            }
            Nebeneinander {
                Layout.fillWidth: true
                TextZeile { titel: "Torgröße Breite"; einheit: "mm"; tastatur: "zahl"; wert: seite.f["breite"] ?? ""; onGeaendert: t => seite.setze("breite", t) }
                TextZeile { titel: "Höhe"; einheit: "mm"; tastatur: "zahl"; wert: seite.f["hoehe"] ?? ""; onGeaendert: t => seite.setze("hoehe", t) }
            }
            Nebeneinander {
                Layout.fillWidth: true
                TextZeile { titel: "Beschlag"; wert: seite.f["beschlag"] ?? ""; onGeaendert: t => seite.setze("beschlag", t) }
                TextZeile { titel: "Flügelgewicht"; einheit: "kg"; tastatur: "zahl"; wert: seite.f["fluegelgewicht_kg"] ?? ""; onGeaendert: t => seite.setze("fluegelgewicht_kg", t) }
            }
        }

        Abschnitt {
            titel: "Antrieb"
            untertitel: seite.bearbeitung.antriebUntertitel

            Nebeneinander {
                Layout.fillWidth: true
                VorschlagZeile {
                    titel: "Hersteller"
                    wert: seite.f["antrieb_hersteller"] ?? ""
                    vorschlaege: seite.bearbeitung.herstellerVorschlaege
                    onGeaendert: t => seite.setze("antrieb_hersteller", t)
                }
                TextZeile { titel: "Typ"; wert: seite.f["antrieb_typ"] ?? ""; onGeaendert: t => seite.setze("antrieb_typ", t) }
            }
            Nebeneinander {
                Layout.fillWidth: true
                TextZeile { titel: "Netzanschluss"; einheit: "V"; tastatur: "zahl"; wert: seite.f["netzanschluss_v"] ?? ""; onGeaendert: t => seite.setze("netzanschluss_v", t) }
                TextZeile { titel: "Steuerspannung"; einheit: "V"; tastatur: "zahl"; wert: seite.f["steuerspannung_v"] ?? ""; onGeaendert: t => seite.setze("steuerspannung_v", t) }
                TextZeile { titel: "Leistung"; einheit: "kW"; tastatur: "dezimal"; wert: seite.f["leistung_kw"] ?? ""; onGeaendert: t => seite.setze("leistung_kw", t) }
            }
        }

        Abschnitt {
            titel: "Art der Prüfung, Prüfer, Datum"
            untertitel: "Wartung und/oder Sicherheitsprüfung"
            offen: true

            AnkreuzZeile { titel: "Wartung"; wert: seite.f["wartung"] ?? false; onGeaendert: w => seite.setze("wartung", w) }
            AnkreuzZeile { titel: "Sicherheitsprüfung"; wert: seite.f["sicherheitspruefung"] ?? false; onGeaendert: w => seite.setze("sicherheitspruefung", w) }
            VorschlagZeile {
                titel: "Prüfer"
                wert: seite.f["pruefer"] ?? ""
                vorschlaege: seite.bearbeitung.prueferVorschlaege
                onGeaendert: t => seite.setze("pruefer", t)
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
                            wert: seite.f["funktion." + modelData.schluessel] ?? false
                            onGeaendert: w => seite.setze("funktion." + modelData.schluessel, w)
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
                    wert: seite.f["sicherheit." + modelData.schluessel] ?? false
                    onGeaendert: w => seite.setze("sicherheit." + modelData.schluessel, w)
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
                TextZeile { titel: "Kraftmessung (max. 400 N)"; einheit: "N"; tastatur: "zahl"; wert: seite.f["kraft_messung_n"] ?? ""; onGeaendert: t => seite.setze("kraft_messung_n", t) }
                TextZeile {
                    readonly property bool ganzeZahl: /^\s*\d*\s*$/.test(wert)
                    titel: "Dynamische Zeit (max. 750 ms)"
                    hinweis: "in Millisekunden"
                    einheit: "ms"
                    tastatur: "zahl"
                    // Kept as typed, as every measurement; a value in seconds is named, not changed.
                    hilfe: ganzeZahl ? "" : "Bitte in Millisekunden als ganze Zahl eintragen: 0,5 s sind 500 ms."
                    wert: seite.f["dynamische_zeit_ms"] ?? ""
                    onGeaendert: t => seite.setze("dynamische_zeit_ms", t)
                }
            }
            AnkreuzZeile { titel: "Kennzeichnungsschild vorhanden"; wert: seite.f["kennzeichnungsschild"] ?? false; onGeaendert: w => seite.setze("kennzeichnungsschild", w) }
            AnkreuzZeile { titel: "Tordokumentation vorhanden"; wert: seite.f["tordokumentation"] ?? false; onGeaendert: w => seite.setze("tordokumentation", w) }
            AnkreuzZeile { titel: "Akku erneuert (Funkübertragung)"; wert: seite.f["akku_funk_erneuert"] ?? false; onGeaendert: w => seite.setze("akku_funk_erneuert", w) }
            AnkreuzZeile { titel: "Not-Akku erneuert"; wert: seite.f["not_akku_erneuert"] ?? false; onGeaendert: w => seite.setze("not_akku_erneuert", w) }
        }

        Abschnitt {
            titel: "Mängel"
            untertitel: "Festgestellt und beseitigt"

            TextZeile { Layout.fillWidth: true; titel: "Festgestellte Mängel"; zeilen: 5; wert: seite.f["festgestellte_maengel"] ?? ""; onGeaendert: t => seite.setze("festgestellte_maengel", t) }
            TextZeile { Layout.fillWidth: true; titel: "Beseitigte Mängel"; zeilen: 5; wert: seite.f["beseitigte_maengel"] ?? ""; onGeaendert: t => seite.setze("beseitigte_maengel", t) }
        }

        Abschnitt {
            titel: "Abschluss und Unterschrift"
            untertitel: "Plakette · Monteur · Kunde"

            AnkreuzZeile { titel: "Prüfplakette erhalten"; wert: seite.f["pruefplakette_erhalten"] ?? false; onGeaendert: w => seite.setze("pruefplakette_erhalten", w) }
            TextZeile { Layout.fillWidth: true; titel: "Arbeiten durchgeführt von (Firma)"; wert: seite.f["firma"] ?? ""; onGeaendert: t => seite.setze("firma", t) }
            TextZeile {
                Layout.fillWidth: true
                titel: "Monteur"
                hilfe: "Die Unterschrift des Monteurs kommt aus den hinterlegten Unterschriften (Einstellungen → Unterschriften und Firmenstempel) und wird in der PDF-Vorschau eingesetzt."
                wert: seite.f["monteur"] ?? ""
                onGeaendert: t => seite.setze("monteur", t)
            }
            Trenner {}
            TextZeile { Layout.fillWidth: true; titel: "Protokoll erhalten, Name in Druckbuchstaben"; wert: seite.f["kunde_name"] ?? ""; onGeaendert: t => seite.setze("kunde_name", t) }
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
