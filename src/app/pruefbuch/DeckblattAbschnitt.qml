import QtQuick
import QtQuick.Layouts
import Ostrel

// Page 1: who operates the door, and where.
PruefbuchAbschnitt {
    id: s

    titel: "Betreiber und Betriebsort"
    untertitel: "Seite 1, Deckblatt"

    VorschlagZeile {
        passtNicht: s.zuLang("betreiber")
        titel: "Betreiber"
        wert: s.text("betreiber")
        vorschlaege: s.bearbeitung.betreiberVorschlaege
        hilfe: vorschlaege.length > 0 ? "Über den Pfeil rechts einen bereits erfassten Betreiber übernehmen." : ""
        onGeaendert: t => s.setze("betreiber", t)
    }
    VorschlagZeile {
        passtNicht: s.zuLang("betriebsort")
        titel: "Betriebsort"
        wert: s.text("betriebsort")
        vorschlaege: s.bearbeitung.betriebsortVorschlaege
        hilfe: "Anschrift, an der die Toranlage betrieben wird."
        onGeaendert: t => s.setze("betriebsort", t)
    }
    GpsKnopf {}
}
