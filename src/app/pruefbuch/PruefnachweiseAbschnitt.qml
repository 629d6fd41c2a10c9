pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Page 6: the recurring inspections, one card each, as many as there were.
PruefbuchAbschnitt {
    id: s

    // The follow-up's entry has had the focus once.
    property bool zielErreicht: false

    titel: "Prüfnachweise (" + s.bearbeitung.pruefnachweise.length + ")"
    untertitel: "Seite 6, wiederkehrende Prüfungen"
    hinweis: "Das gedruckte Formular hat nur zwei Blöcke. Hier sind beliebig viele möglich; das PDF hängt zusätzliche Seiten im gleichen Layout an."

    Repeater {
        // Counted: after a deletion the cards show the entries that moved up.
        model: s.bearbeitung.pruefnachweise.length
        delegate: Rectangle {
            id: karte
            required property int index
            readonly property var daten: s.bearbeitung.pruefnachweise[index] ?? ({})
            readonly property string pfad: "pruefnachweise." + index + "."

            Layout.fillWidth: true
            implicitHeight: spalte.implicitHeight + 24
            // A follow-up inspection opens here, in its first line of measures, once the screen
            // has laid itself out; only once, since the cards are made anew when entries come or go.
            Timer {
                running: !s.zielErreicht && karte.index === s.bearbeitung.zielNachweis && s.bearbeitung.geladen
                interval: 0
                onTriggered: {
                    s.zielErreicht = true
                    massnahmen.ersteZeileFokussieren()
                }
            }
            radius: 10
            color: Farben.surfaceContainerLow
            border.width: 1
            border.color: Farben.outlineVariant

            ColumnLayout {
                id: spalte
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 12
                spacing: 10

                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: karte.daten.ueberschrift ?? ""
                        wrapMode: Text.WordWrap
                        font.pixelSize: Schrift.betont
                        font.weight: Font.DemiBold
                        color: Farben.aufSurface
                    }
                    SymbolKnopf {
                        symbol: "delete"
                        tipp: "Prüfung " + (karte.index + 1) + " löschen"
                        onClicked: s.bearbeitung.nachweisEntfernen(karte.index)
                    }
                }
                DatumZeile {
                    titel: "Prüfdatum"
                    datum: karte.daten.datum ?? ""
                    onGeaendert: d => s.bearbeitung.tagSetzen(karte.pfad + "datum", d)
                }
                ZeilenBlock {
                    id: massnahmen
                    passtNicht: s.zuLangeZeilen(karte.pfad + "massnahmen")
                    titel: "Prüfnachweis und erforderliche Maßnahmen"
                    zeilen: karte.daten.massnahmen ?? []
                    onGeaendert: (i, t) => s.setzeZeile(karte.pfad + "massnahmen", i, t)
                }
                TextZeile {
                    dokument: s.bearbeitung
                    pfad: karte.pfad + "pruefer"
                    // Entries are a list, which the document's values by path do not unfold.
                    wert: karte.daten.pruefer ?? ""
                    Layout.fillWidth: true
                    titel: "Prüfer"
                }
                TextZeile {
                    dokument: s.bearbeitung
                    pfad: karte.pfad + "firmenbezeichnung"
                    wert: karte.daten.firmenbezeichnung ?? ""
                    Layout.fillWidth: true
                    titel: "Firmenbezeichnung"
                    hilfe: "Seite 6 verlangt eine deutliche Firmenbezeichnung."
                }
                DatumZeile {
                    titel: "Mängel beseitigt am"
                    datum: karte.daten.maengelBeseitigtAm ?? ""
                    onGeaendert: d => s.bearbeitung.tagSetzen(karte.pfad + "maengel_beseitigt_am", d)
                }
            }
        }
    }

    SymbolRahmenKnopf {
        symbol: "add"
        text: "Prüfnachweis hinzufügen"
        onClicked: s.bearbeitung.nachweisHinzufuegen()
    }
}
