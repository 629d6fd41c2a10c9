import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One tab of the sync screen: an icon above its name.
TabButton {
    id: knopf

    property string symbol

    implicitHeight: 64
    Accessible.name: text

    contentItem: ColumnLayout {
        spacing: 2

        Symbol {
            Layout.alignment: Qt.AlignHCenter
            name: knopf.symbol
            farbe: knopf.checked ? Farben.primary : Farben.aufSurfaceVariant
        }
        Text {
            Layout.fillWidth: true
            text: knopf.text
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.pixelSize: Schrift.text
            font.weight: Font.DemiBold
            color: knopf.checked ? Farben.primary : Farben.aufSurfaceVariant
        }
    }
}
