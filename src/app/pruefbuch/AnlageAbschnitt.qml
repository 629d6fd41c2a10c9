import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Page 3: the installation as the fitter enters it, from the door leaf to the drive.
PruefbuchAbschnitt {
    id: s

    titel: "Daten der Anlage"
    untertitel: "Seite 3, vom Monteur einzutragen"

    TextZeile { dokument: s.bearbeitung; pfad: "anlage.bezeichnung"; Layout.fillWidth: true; titel: "Bezeichnung" }
    VorschlagZeile {
        dokument: s.bearbeitung
        pfad: "anlage.typ"
        titel: "Typ"
        vorschlaege: s.bearbeitung.typVorschlaege
    }
    TextZeile { dokument: s.bearbeitung; pfad: "anlage.auftrags_nr"; Layout.fillWidth: true; titel: "Auftrags-Nr." }
    TextZeile {
        dokument: s.bearbeitung
        pfad: "anlage.serien_nr"
        Layout.fillWidth: true
        titel: "Serien-Nr."
        hilfe: "Nur ausfüllen, wenn das Schild ein so beschriftetes Feld führt. Produkt-Nr. und Auftrags-Nr. gehören nicht hierher."
    }
    VorschlagZeile {
        dokument: s.bearbeitung
        pfad: "anlage.hersteller"
        titel: "Hersteller"
        vorschlaege: s.bearbeitung.herstellerVorschlaege
    }
    TextZeile { dokument: s.bearbeitung; pfad: "anlage.lieferant"; Layout.fillWidth: true; titel: "Lieferant" }

    Zwischentitel { titel: "Flügel" }
    Nebeneinander {
        Layout.fillWidth: true
        TextZeile { dokument: s.bearbeitung; pfad: "anlage.fluegel.breite"; titel: "Breite"; einheit: "mm"; tastatur: "zahl" }
        TextZeile { dokument: s.bearbeitung; pfad: "anlage.fluegel.hoehe"; titel: "Höhe"; einheit: "mm"; tastatur: "zahl" }
    }
    TextZeile { dokument: s.bearbeitung; pfad: "anlage.fluegel.werkstoff"; Layout.fillWidth: true; titel: "Werkstoff" }
    TextZeile {
        dokument: s.bearbeitung
        pfad: "anlage.fluegel.gewicht_kg"
        Layout.fillWidth: true
        titel: "Gewicht"
        einheit: "kg"
        tastatur: "zahl"
        hilfe: "Für Flügel, die zum Öffnen angehoben werden."
    }
    TextZeile { dokument: s.bearbeitung; pfad: "anlage.fluegel.profil_gitter_fuellungen"; Layout.fillWidth: true; titel: "Profil / Gitter / Füllungen" }
    JaNeinZeile { dokument: s.bearbeitung; pfad: "anlage.fluegel.durchsichtsfenster"; titel: "Durchsichtsfenster" }

    Zwischentitel { titel: "Beschlagsart (nur bei Sectional-Toren)" }
    TextZeile {
        dokument: s.bearbeitung
        pfad: "anlage.beschlagsart"
        Layout.fillWidth: true
        titel: "Beschlagsart"
        zeilen: 2
        hilfe: "z. B. Höherführung, Dachneigung."
    }

    Zwischentitel { titel: "Torsionsfedern (nur bei Sectional-Toren)" }
    Nebeneinander {
        Layout.fillWidth: true
        TextZeile { dokument: s.bearbeitung; pfad: "anlage.torsionsfedern.min"; titel: "Federspannung min"; einheit: "U" }
        TextZeile { dokument: s.bearbeitung; pfad: "anlage.torsionsfedern.max"; titel: "max"; einheit: "U" }
    }
    ZeilenBlock {
        passtNicht: s.zuLangeZeilen("anlage.torsionsfedern.federn")
        titel: "Federn von links nach rechts"
        zeilen: s.zeilen("anlage.torsionsfedern.federn")
        onGeaendert: (i, t) => s.setzeZeile("anlage.torsionsfedern.federn", i, t)
    }

    Trenner {}
    JaNeinZeile { dokument: s.bearbeitung; pfad: "anlage.absturzsicherung"; titel: "Sicherung gegen Absturz des Flügels" }
    TextZeile {
        dokument: s.bearbeitung
        pfad: "anlage.absturzsicherung_text"
        Layout.fillWidth: true
        visible: s.text("anlage.absturzsicherung") === "ja"
        titel: "Art der Absturzsicherung"
    }

    Zwischentitel { titel: "Antrieb" }
    TextZeile { dokument: s.bearbeitung; pfad: "anlage.antrieb.hersteller"; Layout.fillWidth: true; titel: "Hersteller" }
    TextZeile { dokument: s.bearbeitung; pfad: "anlage.antrieb.lieferant"; Layout.fillWidth: true; titel: "Lieferant" }
    TextZeile { dokument: s.bearbeitung; pfad: "anlage.antrieb.typ"; Layout.fillWidth: true; titel: "Typ" }
    Nebeneinander {
        Layout.fillWidth: true
        TextZeile { dokument: s.bearbeitung; pfad: "anlage.antrieb.leistung_kw"; titel: "Leistung"; einheit: "kW"; tastatur: "dezimal" }
        TextZeile { dokument: s.bearbeitung; pfad: "anlage.antrieb.torlaufgeschwindigkeit_cm_s"; titel: "Torlaufgeschw."; einheit: "cm/s"; tastatur: "dezimal" }
    }
    Nebeneinander {
        Layout.fillWidth: true
        TextZeile { dokument: s.bearbeitung; pfad: "anlage.antrieb.netzanschluss_v"; titel: "Netzanschluss"; einheit: "V"; tastatur: "zahl" }
        TextZeile { dokument: s.bearbeitung; pfad: "anlage.antrieb.steuerspannung_v"; titel: "Steuerspannung"; einheit: "V"; tastatur: "zahl" }
    }
}
