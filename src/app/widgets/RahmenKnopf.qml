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
    font.pixelSize: 16
    font.weight: Font.DemiBold
    font.capitalization: Font.MixedCase
    flat: true

    contentItem: Text {
        text: knopf.text
        font: knopf.font
        color: knopf.enabled ? Farben.primary : Qt.rgba(0.12, 0.11, 0.09, 0.38)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 52
        radius: height / 2
        color: knopf.down ? Qt.rgba(0.52, 0.33, 0, 0.16)
             : knopf.hovered ? Qt.rgba(0.52, 0.33, 0, 0.08)
             : "transparent"
        border.width: knopf.visualFocus ? 2 : 1
        border.color: !knopf.enabled ? Qt.rgba(0.12, 0.11, 0.09, 0.12)
                    : knopf.visualFocus ? Farben.primary : Farben.outline
    }
}
