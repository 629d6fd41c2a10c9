import QtQuick
import QtQuick.Layouts
import Ostrel

// Page 1: who operates the door, and where.
PruefbuchAbschnitt {
    id: s

    titel: "Betreiber und Betriebsort"
    untertitel: "Seite 1, Deckblatt"

    VorschlagZeile {
        dokument: s.bearbeitung
        pfad: "betreiber"
        titel: "Betreiber"
        vorschlaege: s.bearbeitung.betreiberVorschlaege
        hilfe: vorschlaege.length > 0 ? "Über den Pfeil rechts einen bereits erfassten Betreiber übernehmen." : ""
    }
    VorschlagZeile {
        dokument: s.bearbeitung
        pfad: "betriebsort"
        titel: "Betriebsort"
        vorschlaege: s.bearbeitung.betriebsortVorschlaege
        hilfe: "Anschrift, an der die Toranlage betrieben wird."
    }
    GpsKnopf {}
}
