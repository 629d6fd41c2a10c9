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

    TextZeile { passtNicht: s.zuLang("konformitaet.firma"); Layout.fillWidth: true; titel: "Firma"; wert: s.text("konformitaet.firma"); onGeaendert: t => s.setze("konformitaet.firma", t) }
    DatumZeile { titel: "Datum"; datum: s.tag("konformitaet.datum"); onGeaendert: d => s.bearbeitung.tagSetzen("konformitaet.datum", d) }
    TextZeile { passtNicht: s.zuLang("konformitaet.funktion"); Layout.fillWidth: true; titel: "Funktion"; wert: s.text("konformitaet.funktion"); onGeaendert: t => s.setze("konformitaet.funktion", t) }

    Trenner {}
    Label {
        Layout.fillWidth: true
        text: "Nur bei Hörmann-Antrieb an einem Fremdtor auszufüllen:"
        wrapMode: Text.WordWrap
        font.pixelSize: Schrift.hinweis
        color: Farben.aufSurfaceVariant
    }
    TextZeile { passtNicht: s.zuLang("konformitaet.fremdtor_hersteller"); Layout.fillWidth: true; titel: "Torhersteller"; wert: s.text("konformitaet.fremdtor_hersteller"); onGeaendert: t => s.setze("konformitaet.fremdtor_hersteller", t) }
    TextZeile { passtNicht: s.zuLang("konformitaet.fremdtor_typ"); Layout.fillWidth: true; titel: "Typ"; wert: s.text("konformitaet.fremdtor_typ"); onGeaendert: t => s.setze("konformitaet.fremdtor_typ", t) }
    TextZeile {
        passtNicht: s.zuLang("konformitaet.fremdtor_firma")
        Layout.fillWidth: true
        visible: s.bearbeitung.betrifftFremdtor
        titel: "Firma"
        wert: s.text("konformitaet.fremdtor_firma")
        onGeaendert: t => s.setze("konformitaet.fremdtor_firma", t)
    }
    DatumZeile {
        visible: s.bearbeitung.betrifftFremdtor
        titel: "Datum"
        datum: s.tag("konformitaet.fremdtor_datum")
        onGeaendert: d => s.bearbeitung.tagSetzen("konformitaet.fremdtor_datum", d)
    }
    TextZeile {
        passtNicht: s.zuLang("konformitaet.fremdtor_funktion")
        Layout.fillWidth: true
        visible: s.bearbeitung.betrifftFremdtor
        titel: "Funktion"
        wert: s.text("konformitaet.fremdtor_funktion")
        onGeaendert: t => s.setze("konformitaet.fremdtor_funktion", t)
    }
}
