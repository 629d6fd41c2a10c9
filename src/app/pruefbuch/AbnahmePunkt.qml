import QtQuick
import Ostrel

// An indented item under a numbered point of the acceptance record, with its free text where it
// has one ({feld}_text).
AnkreuzZeile {
    id: punkt

    required property int index
    required property PruefbuchAbschnitt abschnitt
    // {titel, feld, text}
    required property var daten

    eingerueckt: true
    titel: daten.titel
    dokument: abschnitt.bearbeitung
    pfad: "abnahme." + daten.feld
    mitFreitext: daten.text ?? false
    freitext: mitFreitext ? abschnitt.text("abnahme." + daten.feld + "_text") : ""
    onFreitextGeaendert: t => punkt.abschnitt.setze("abnahme." + punkt.daten.feld + "_text", t)
}
