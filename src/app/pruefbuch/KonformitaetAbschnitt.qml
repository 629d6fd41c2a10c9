import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Page 11: the installing firm confirms conformity; a second firm signs only for a drive of the
// form's maker on a door of another maker.
PruefbuchAbschnitt {
    id: s

    titel: "Bestätigung der Konformität"
    untertitel: "Seite 11, durch den Montagefachbetrieb"

    TextZeile { dokument: s.bearbeitung; pfad: "konformitaet.firma"; Layout.fillWidth: true; titel: "Firma" }
    DatumZeile { titel: "Datum"; datum: s.tag("konformitaet.datum"); onGeaendert: d => s.bearbeitung.tagSetzen("konformitaet.datum", d) }
    TextZeile { dokument: s.bearbeitung; pfad: "konformitaet.funktion"; Layout.fillWidth: true; titel: "Funktion" }

    Trenner {}
    Label {
        Layout.fillWidth: true
        text: "Nur bei Hörmann-Antrieb an einem Fremdtor auszufüllen:"
        wrapMode: Text.WordWrap
        font.pixelSize: Schrift.hinweis
        color: Farben.aufSurfaceVariant
    }
    TextZeile { dokument: s.bearbeitung; pfad: "konformitaet.fremdtor_hersteller"; Layout.fillWidth: true; titel: "Torhersteller" }
    TextZeile { dokument: s.bearbeitung; pfad: "konformitaet.fremdtor_typ"; Layout.fillWidth: true; titel: "Typ" }
    TextZeile {
        dokument: s.bearbeitung
        pfad: "konformitaet.fremdtor_firma"
        Layout.fillWidth: true
        visible: s.bearbeitung.betrifftFremdtor
        titel: "Firma"
    }
    DatumZeile {
        visible: s.bearbeitung.betrifftFremdtor
        titel: "Datum"
        datum: s.tag("konformitaet.fremdtor_datum")
        onGeaendert: d => s.bearbeitung.tagSetzen("konformitaet.fremdtor_datum", d)
    }
    TextZeile {
        dokument: s.bearbeitung
        pfad: "konformitaet.fremdtor_funktion"
        Layout.fillWidth: true
        visible: s.bearbeitung.betrifftFremdtor
        titel: "Funktion"
    }
}
