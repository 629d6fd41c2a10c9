import QtQuick
import QtQuick.Controls
import Ostrel

// "Übernehmen" of the drawing screens: the filled main button with a check mark before its text.
FuellKnopf {
    id: knopf

    text: "Übernehmen"
    Accessible.name: text

    readonly property color schrift: knopf.enabled ? Farben.aufPrimary : Farben.gesperrt

    contentItem: SymbolText {
        symbol: "check"
        text: knopf.text
        font: knopf.font
        farbe: knopf.schrift
    }
}
