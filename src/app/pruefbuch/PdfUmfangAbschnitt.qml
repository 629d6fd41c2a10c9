import QtQuick
import QtQuick.Layouts
import Ostrel

// What the PDF prints beyond the manufacturer's form.
PruefbuchAbschnitt {
    id: s

    readonly property int anzahlZusatz: s.bearbeitung.zusatz.length

    titel: "Umfang des PDF"
    untertitel: "Was über das Originalformular hinaus mitgedruckt wird"

    Schalter {
        Layout.fillWidth: true
        enabled: s.anzahlZusatz > 0
        titel: "Zusatzangaben als eigene Seite anhängen"
        untertitel: s.anzahlZusatz > 0
                    ? s.anzahlZusatz + " Werte vom Typenschild haben im Formular kein Feld (Produkt-Nr., Baujahr, DoP-Nummer, Leistungsklassen …). Sie kommen als saubere Tabelle ans Ende."
                    : "Noch keine Werte ohne Formularfeld erfasst, Typenschild auslesen, dann erscheinen sie hier."
        an: s.an("zusatzangaben_im_pdf")
        onUmgeschaltet: an => s.setze("zusatzangaben_im_pdf", an)
    }
    Schalter {
        Layout.fillWidth: true
        titel: "Karopapier-Seiten für Skizzen mitdrucken"
        untertitel: "Die zwei karierten Seiten des Originals. Ohne Skizze bleiben sie leer, deshalb standardmäßig aus."
        an: s.an("skizzenseiten_im_pdf")
        onUmgeschaltet: an => s.setze("skizzenseiten_im_pdf", an)
    }
}
