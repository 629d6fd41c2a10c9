import QtQuick
import QtQuick.Controls
import Ostrel

// The filled main button with an icon before its text; while its work runs, a small progress
// circle takes the icon's place.
FuellKnopf {
    id: knopf

    property string symbol
    property bool beschaeftigt: false
    readonly property color inhaltsfarbe: enabled ? Farben.aufPrimary : Farben.gesperrt

    leftPadding: 20

    contentItem: SymbolText {
        symbol: knopf.symbol
        text: knopf.text
        font: knopf.font
        farbe: knopf.inhaltsfarbe
        beschaeftigt: knopf.beschaeftigt
    }
}
