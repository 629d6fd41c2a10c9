import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A quiet button of text with an icon before it, for a secondary action below the main ones.
Button {
    id: knopf

    property string symbol
    readonly property color inhaltsfarbe: enabled ? Farben.primary : Farben.gesperrt

    flat: true
    topInset: 0
    bottomInset: 0
    leftPadding: 12
    rightPadding: 16
    implicitHeight: 48
    font.pixelSize: Schrift.textGross
    font.weight: Font.DemiBold
    font.capitalization: Font.MixedCase
    Accessible.name: text

    contentItem: RowLayout {
        spacing: 8
        Symbol {
            name: knopf.symbol
            groesse: 20
            farbe: knopf.inhaltsfarbe
        }
        Text {
            text: knopf.text
            font: knopf.font
            color: knopf.inhaltsfarbe
            verticalAlignment: Text.AlignVCenter
        }
    }

    background: Rectangle {
        radius: height / 2
        color: knopf.down ? Farben.primaryGedrueckt : knopf.hovered ? Farben.primaryUeber : "transparent"
        border.width: knopf.visualFocus ? 2 : 0
        border.color: Farben.primary
    }
}
