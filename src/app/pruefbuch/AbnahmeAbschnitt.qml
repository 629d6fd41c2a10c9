pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Ostrel

// Pages 5 and 7: the acceptance and hand-over record. The items under a numbered point show only
// while it is ticked; unticking it hides them but keeps what they say.
PruefbuchAbschnitt {
    id: s

    readonly property bool ziffer1: s.an("abnahme.probelauf_erfolgreich")
    readonly property bool ziffer2: s.an("abnahme.probelauf_nicht_moeglich")
    readonly property bool ziffer3: s.an("abnahme.unterlagen_uebergeben")

    // The items of each numbered point; `text` marks one with a free text, kept in the field of the
    // same name with "_text".
    readonly property var punkte1: [
        {titel: "mit endgültiger Installation und Einstellung aller elektrotechnischen Einrichtungen", feld: "mit_endgueltiger_installation"},
        {titel: "mit provisorischer Zuleitung, jedoch Justierung aller elektronischen Einrichtungen", feld: "mit_provisorischer_zuleitung"},
        {titel: "der Betreiber wurde in die Bedienung eingewiesen", feld: "betreiber_eingewiesen"},
        {titel: "die Toranlage wurde mängelfrei übergeben", feld: "maengelfrei_uebergeben"}]
    readonly property var punkte2: [
        {titel: "weil kein Strom vorhanden war", feld: "kein_strom_vorhanden"},
        {titel: "die Installation später erfolgt", feld: "installation_spaeter"},
        {titel: "weil …", feld: "sonstiger_grund", text: true},
        {titel: "und somit eine Wiederholung mit separater Aufforderung erfolgt", feld: "wiederholung_mit_aufforderung"}]
    readonly property var punkte3: [
        {titel: "Prüfbuch", feld: "u_pruefbuch"},
        {titel: "Anleitung zur Montage, Betrieb und Wartung", feld: "u_anleitung"},
        {titel: "Herstellererklärung", feld: "u_herstellererklaerung"},
        {titel: "Konformitätserklärung", feld: "u_konformitaetserklaerung"},
        {titel: "Sonstiges", feld: "u_sonstiges", text: true}]

    titel: "Abnahme- und Übergabeprotokoll"
    untertitel: "Seiten 5 und 7, Betreiber und Monteur"

    AnkreuzZeile {
        titel: "1. Ein Probelauf hat fachgerecht und erfolgreich stattgefunden"
        dokument: s.bearbeitung
        pfad: "abnahme.probelauf_erfolgreich"
    }
    Repeater {
        model: s.ziffer1 ? s.punkte1.length : 0
        delegate: AbnahmePunkt { abschnitt: s; daten: s.punkte1[index] }
    }

    Trenner {}
    AnkreuzZeile {
        titel: "2. Ein Probelauf konnte zum Zeitpunkt der Übergabe nicht stattfinden"
        dokument: s.bearbeitung
        pfad: "abnahme.probelauf_nicht_moeglich"
    }
    Repeater {
        model: s.ziffer2 ? s.punkte2.length : 0
        delegate: AbnahmePunkt { abschnitt: s; daten: s.punkte2[index] }
    }

    Trenner {}
    AnkreuzZeile {
        titel: "3. Folgende Unterlagen wurden übergeben"
        dokument: s.bearbeitung
        pfad: "abnahme.unterlagen_uebergeben"
    }
    Repeater {
        model: s.ziffer3 ? s.punkte3.length : 0
        delegate: AbnahmePunkt { abschnitt: s; daten: s.punkte3[index] }
    }

    Trenner {}
    TextZeile { dokument: s.bearbeitung; pfad: "abnahme.ort_datum"; Layout.fillWidth: true; titel: "Ort, Datum" }
    TextZeile {
        dokument: s.bearbeitung
        pfad: "anlage.tor_nr_protokoll"
        Layout.fillWidth: true
        titel: "Tor-Nr. (für den Monteur-Durchschlag, Seite 7)"
    }
}
