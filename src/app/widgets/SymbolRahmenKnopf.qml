import QtQuick
import QtQuick.Controls
import Ostrel

// The outlined button with an icon before its text; without `symbol` it is a plain RahmenKnopf.
RahmenKnopf {
    id: knopf

    property string symbol

    leftPadding: symbol !== "" ? 16 : 24
    Accessible.name: text

    contentItem: SymbolText {
        symbol: knopf.symbol
        text: knopf.text
        font: knopf.font
        farbe: knopf.enabled ? Farben.primary : Farben.gesperrt
    }
}
