import QtQuick
import QtQuick.Controls
import Ostrel

// The outlined button for secondary actions beside a FuellKnopf: the same size and type, a thin
// outline and primary text.
Button {
    id: knopf

    topInset: 0
    bottomInset: 0
    leftPadding: 24
    rightPadding: 24
    implicitHeight: Math.max(52, implicitContentHeight + topPadding + bottomPadding)
    font.pixelSize: Schrift.betont
    font.weight: Font.DemiBold
    font.capitalization: Font.MixedCase
    flat: true

    contentItem: Text {
        text: knopf.text
        font: knopf.font
        color: knopf.enabled ? Farben.primary : Farben.gesperrt
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 52
        radius: height / 2
        color: knopf.down ? Farben.primaryGedrueckt
             : knopf.hovered ? Farben.primaryUeber
             : "transparent"
        border.width: knopf.visualFocus ? 2 : 1
        border.color: !knopf.enabled ? Farben.gesperrtFlaeche
                    : knopf.visualFocus ? Farben.primary : Farben.outline
    }
}
