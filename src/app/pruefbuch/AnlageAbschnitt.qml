import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Page 3: the installation as the fitter enters it, from the door leaf to the drive.
PruefbuchAbschnitt {
    id: s

    titel: "Daten der Anlage"
    untertitel: "Seite 3, vom Monteur einzutragen"

    TextZeile { passtNicht: s.zuLang("anlage.bezeichnung"); Layout.fillWidth: true; titel: "Bezeichnung"; wert: s.text("anlage.bezeichnung"); onGeaendert: t => s.setze("anlage.bezeichnung", t) }
    VorschlagZeile {
        passtNicht: s.zuLang("anlage.typ")
        titel: "Typ"
        wert: s.text("anlage.typ")
        vorschlaege: s.bearbeitung.typVorschlaege
        onGeaendert: t => s.setze("anlage.typ", t)
    }
    TextZeile { passtNicht: s.zuLang("anlage.auftrags_nr"); Layout.fillWidth: true; titel: "Auftrags-Nr."; wert: s.text("anlage.auftrags_nr"); onGeaendert: t => s.setze("anlage.auftrags_nr", t) }
    TextZeile {
        passtNicht: s.zuLang("anlage.serien_nr")
        Layout.fillWidth: true
        titel: "Serien-Nr."
        hilfe: "Nur ausfüllen, wenn das Schild ein so beschriftetes Feld führt. Produkt-Nr. und Auftrags-Nr. gehören nicht hierher."
        wert: s.text("anlage.serien_nr")
        onGeaendert: t => s.setze("anlage.serien_nr", t)
    }
    VorschlagZeile {
        passtNicht: s.zuLang("anlage.hersteller")
        titel: "Hersteller"
        wert: s.text("anlage.hersteller")
        vorschlaege: s.bearbeitung.herstellerVorschlaege
        onGeaendert: t => s.setze("anlage.hersteller", t)
    }
    TextZeile { passtNicht: s.zuLang("anlage.lieferant"); Layout.fillWidth: true; titel: "Lieferant"; wert: s.text("anlage.lieferant"); onGeaendert: t => s.setze("anlage.lieferant", t) }

    Zwischentitel { titel: "Flügel" }
    Nebeneinander {
        Layout.fillWidth: true
        TextZeile { passtNicht: s.zuLang("anlage.fluegel.breite"); titel: "Breite"; einheit: "mm"; tastatur: "zahl"; wert: s.text("anlage.fluegel.breite"); onGeaendert: t => s.setze("anlage.fluegel.breite", t) }
        TextZeile { passtNicht: s.zuLang("anlage.fluegel.hoehe"); titel: "Höhe"; einheit: "mm"; tastatur: "zahl"; wert: s.text("anlage.fluegel.hoehe"); onGeaendert: t => s.setze("anlage.fluegel.hoehe", t) }
    }
    TextZeile { passtNicht: s.zuLang("anlage.fluegel.werkstoff"); Layout.fillWidth: true; titel: "Werkstoff"; wert: s.text("anlage.fluegel.werkstoff"); onGeaendert: t => s.setze("anlage.fluegel.werkstoff", t) }
    TextZeile {
        passtNicht: s.zuLang("anlage.fluegel.gewicht_kg")
        Layout.fillWidth: true
        titel: "Gewicht"
        einheit: "kg"
        tastatur: "zahl"
        hilfe: "Für Flügel, die zum Öffnen angehoben werden."
        wert: s.text("anlage.fluegel.gewicht_kg")
        onGeaendert: t => s.setze("anlage.fluegel.gewicht_kg", t)
    }
    TextZeile { passtNicht: s.zuLang("anlage.fluegel.profil_gitter_fuellungen"); Layout.fillWidth: true; titel: "Profil / Gitter / Füllungen"; wert: s.text("anlage.fluegel.profil_gitter_fuellungen"); onGeaendert: t => s.setze("anlage.fluegel.profil_gitter_fuellungen", t) }
    JaNeinZeile { titel: "Durchsichtsfenster"; wert: s.text("anlage.fluegel.durchsichtsfenster"); onGeaendert: w => s.setze("anlage.fluegel.durchsichtsfenster", w) }

    Zwischentitel { titel: "Beschlagsart (nur bei Sectional-Toren)" }
    TextZeile {
        passtNicht: s.zuLang("anlage.beschlagsart")
        Layout.fillWidth: true
        titel: "Beschlagsart"
        zeilen: 2
        hilfe: "z. B. Höherführung, Dachneigung."
        wert: s.text("anlage.beschlagsart")
        onGeaendert: t => s.setze("anlage.beschlagsart", t)
    }

    Zwischentitel { titel: "Torsionsfedern (nur bei Sectional-Toren)" }
    Nebeneinander {
        Layout.fillWidth: true
        TextZeile { passtNicht: s.zuLang("anlage.torsionsfedern.min"); titel: "Federspannung min"; einheit: "U"; wert: s.text("anlage.torsionsfedern.min"); onGeaendert: t => s.setze("anlage.torsionsfedern.min", t) }
        TextZeile { passtNicht: s.zuLang("anlage.torsionsfedern.max"); titel: "max"; einheit: "U"; wert: s.text("anlage.torsionsfedern.max"); onGeaendert: t => s.setze("anlage.torsionsfedern.max", t) }
    }
    ZeilenBlock {
        passtNicht: s.zuLangeZeilen("anlage.torsionsfedern.federn")
        titel: "Federn von links nach rechts"
        zeilen: s.zeilen("anlage.torsionsfedern.federn")
        onGeaendert: (i, t) => s.setzeZeile("anlage.torsionsfedern.federn", i, t)
    }

    Trenner {}
    JaNeinZeile { titel: "Sicherung gegen Absturz des Flügels"; wert: s.text("anlage.absturzsicherung"); onGeaendert: w => s.setze("anlage.absturzsicherung", w) }
    TextZeile {
        passtNicht: s.zuLang("anlage.absturzsicherung_text")
        Layout.fillWidth: true
        visible: s.text("anlage.absturzsicherung") === "ja"
        titel: "Art der Absturzsicherung"
        wert: s.text("anlage.absturzsicherung_text")
        onGeaendert: t => s.setze("anlage.absturzsicherung_text", t)
    }

    Zwischentitel { titel: "Antrieb" }
    TextZeile { passtNicht: s.zuLang("anlage.antrieb.hersteller"); Layout.fillWidth: true; titel: "Hersteller"; wert: s.text("anlage.antrieb.hersteller"); onGeaendert: t => s.setze("anlage.antrieb.hersteller", t) }
    TextZeile { passtNicht: s.zuLang("anlage.antrieb.lieferant"); Layout.fillWidth: true; titel: "Lieferant"; wert: s.text("anlage.antrieb.lieferant"); onGeaendert: t => s.setze("anlage.antrieb.lieferant", t) }
    TextZeile { passtNicht: s.zuLang("anlage.antrieb.typ"); Layout.fillWidth: true; titel: "Typ"; wert: s.text("anlage.antrieb.typ"); onGeaendert: t => s.setze("anlage.antrieb.typ", t) }
    Nebeneinander {
        Layout.fillWidth: true
        TextZeile { passtNicht: s.zuLang("anlage.antrieb.leistung_kw"); titel: "Leistung"; einheit: "kW"; tastatur: "dezimal"; wert: s.text("anlage.antrieb.leistung_kw"); onGeaendert: t => s.setze("anlage.antrieb.leistung_kw", t) }
        TextZeile { passtNicht: s.zuLang("anlage.antrieb.torlaufgeschwindigkeit_cm_s"); titel: "Torlaufgeschw."; einheit: "cm/s"; tastatur: "dezimal"; wert: s.text("anlage.antrieb.torlaufgeschwindigkeit_cm_s"); onGeaendert: t => s.setze("anlage.antrieb.torlaufgeschwindigkeit_cm_s", t) }
    }
    Nebeneinander {
        Layout.fillWidth: true
        TextZeile { passtNicht: s.zuLang("anlage.antrieb.netzanschluss_v"); titel: "Netzanschluss"; einheit: "V"; tastatur: "zahl"; wert: s.text("anlage.antrieb.netzanschluss_v"); onGeaendert: t => s.setze("anlage.antrieb.netzanschluss_v", t) }
        TextZeile { passtNicht: s.zuLang("anlage.antrieb.steuerspannung_v"); titel: "Steuerspannung"; einheit: "V"; tastatur: "zahl"; wert: s.text("anlage.antrieb.steuerspannung_v"); onGeaendert: t => s.setze("anlage.antrieb.steuerspannung_v", t) }
    }
}
