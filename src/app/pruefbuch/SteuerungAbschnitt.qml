pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Page 4: what only the inspection on site can tell: the kind of control, the accessories and how
// the closing edges are protected.
PruefbuchAbschnitt {
    id: s

    readonly property bool keineSchutzmassnahme: !s.an("steuerung.kraftbegrenzung") && !s.an("steuerung.schliesskantensicherung")
                                                 && !s.an("steuerung.lichtschranke") && !s.an("steuerung.sicherung_sonstige")

    titel: "Steuerung, Zubehör und Schließkanten"
    untertitel: "Seite 4, vor Ort zu prüfen"
    hinweis: "Diese Angaben stehen auf keinem Typenschild. Sie beruhen auf der Prüfung vor Ort und müssen bewusst gesetzt werden."

    Zwischentitel { titel: "Art der Steuerung"; ohneTrenner: true }
    // Once chosen the choice can change, but not go back to "not stated".
    Flow {
        Layout.fillWidth: true
        spacing: 16
        Repeater {
            model: [["Totmannsteuerung", "totmann"], ["Impulssteuerung", "impuls"]]
            delegate: RadioButton {
                id: art
                required property var modelData
                readonly property bool gewaehlt: s.text("steuerung.art_der_steuerung") === modelData[1]
                text: modelData[0]
                Accessible.name: text
                checked: gewaehlt
                font.pixelSize: Schrift.textGross
                onClicked: {
                    checked = Qt.binding(() => art.gewaehlt)
                    if (!art.gewaehlt)
                        s.setze("steuerung.art_der_steuerung", art.modelData[1])
                }
            }
        }
    }

    Zwischentitel { titel: "Zubehör" }
    AnkreuzZeile { dokument: s.bearbeitung; pfad: "steuerung.fernsteuerung"; titel: "Fernsteuerung" }
    AnkreuzZeile { dokument: s.bearbeitung; pfad: "steuerung.code_taster"; titel: "Code-Taster" }
    AnkreuzZeile { dokument: s.bearbeitung; pfad: "steuerung.schluesseltaster"; titel: "Schlüsseltaster" }
    AnkreuzZeile { dokument: s.bearbeitung; pfad: "steuerung.innentaster"; titel: "Innentaster" }
    AnkreuzZeile { dokument: s.bearbeitung; pfad: "steuerung.notentriegelung_antrieb"; titel: "Notentriegelung Antrieb" }
    AnkreuzZeile {
        dokument: s.bearbeitung
        pfad: "steuerung.zubehoer_sonstige"
        titel: "Sonstige"
        mitFreitext: true
        freitext: s.text("steuerung.zubehoer_sonstige_text")
        onFreitextGeaendert: t => s.setze("steuerung.zubehoer_sonstige_text", t)
    }

    Zwischentitel { titel: "Sicherung der Haupt-/Nebenschließkante" }
    HinweisKarte {
        visible: s.keineSchutzmassnahme
        symbol: "warning"
        hintergrund: Farben.errorContainer
        vordergrund: Farben.aufErrorContainer
        text: "Keine Schutzmaßnahme angekreuzt. Nach EN 12453 muss mindestens eine wirksam sein, sonst ist das als Mangel im Prüfnachweis zu vermerken."
    }
    AnkreuzZeile { dokument: s.bearbeitung; pfad: "steuerung.kraftbegrenzung"; titel: "Kraftbegrenzung" }
    AnkreuzZeile { dokument: s.bearbeitung; pfad: "steuerung.schliesskantensicherung"; titel: "Schließkantensicherung" }
    AnkreuzZeile { dokument: s.bearbeitung; pfad: "steuerung.lichtschranke"; titel: "Lichtschranke" }
    AnkreuzZeile {
        dokument: s.bearbeitung
        pfad: "steuerung.sicherung_sonstige"
        titel: "Sonstige"
        mitFreitext: true
        freitext: s.text("steuerung.sicherung_sonstige_text")
        onFreitextGeaendert: t => s.setze("steuerung.sicherung_sonstige_text", t)
    }

    Trenner {}
    ZeilenBlock {
        passtNicht: s.zuLangeZeilen("steuerung.sonstige_angaben")
        titel: "Sonstige Angaben"
        zeilen: s.zeilen("steuerung.sonstige_angaben")
        onGeaendert: (i, t) => s.setzeZeile("steuerung.sonstige_angaben", i, t)
    }
    ZeilenBlock {
        passtNicht: s.zuLangeZeilen("steuerung.aenderungen")
        titel: "Änderungen"
        zeilen: s.zeilen("steuerung.aenderungen")
        onGeaendert: (i, t) => s.setzeZeile("steuerung.aenderungen", i, t)
    }
}
