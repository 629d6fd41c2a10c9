import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The outlined button with an icon before its text; without `symbol` it is a plain RahmenKnopf.
RahmenKnopf {
    id: knopf

    property string symbol

    leftPadding: symbol !== "" ? 16 : 24
    Accessible.name: text

    contentItem: Item {
        implicitWidth: zeile.implicitWidth
        implicitHeight: zeile.implicitHeight

        RowLayout {
            id: zeile
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 8

            Symbol {
                visible: knopf.symbol !== ""
                name: knopf.symbol
                groesse: 20
                farbe: knopf.enabled ? Farben.primary : Farben.gesperrt
            }
            Text {
                Layout.fillWidth: true
                text: knopf.text
                font: knopf.font
                color: knopf.enabled ? Farben.primary : Farben.gesperrt
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
