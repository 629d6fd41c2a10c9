import QtQuick
import QtQuick.Controls
import Ostrel

// The filled button for the main action of a screen: at least 52 pixels high, 16 pixel
// semi-bold text, in the primary colours.
Button {
    id: knopf

    // The error colour for a destructive action ("Löschen").
    property color grundfarbe: Farben.primary

    topInset: 0
    bottomInset: 0
    leftPadding: 24
    rightPadding: 24
    implicitHeight: Math.max(52, implicitContentHeight + topPadding + bottomPadding)
    font.pixelSize: Schrift.betont
    font.weight: Font.DemiBold
    font.capitalization: Font.MixedCase

    contentItem: Text {
        text: knopf.text
        font: knopf.font
        color: knopf.enabled ? Farben.aufPrimary : Farben.gesperrt
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 52
        radius: height / 2
        color: !knopf.enabled ? Farben.gesperrtFlaeche
             : knopf.down ? Qt.darker(knopf.grundfarbe, 1.2)
             : knopf.hovered ? Qt.darker(knopf.grundfarbe, 1.08)
             : knopf.grundfarbe
        border.width: knopf.visualFocus ? 2 : 0
        border.color: Farben.aufPrimaryContainer
    }
}
