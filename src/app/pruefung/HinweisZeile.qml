import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One note of the plausibility rules under a read value: a blocking one in the error colour.
RowLayout {
    id: zeile

    property string text
    property bool blockierend: false

    spacing: 8

    Symbol {
        Layout.alignment: Qt.AlignTop
        name: zeile.blockierend ? "error" : "info"
        groesse: 18
        farbe: zeile.blockierend ? Farben.error : Farben.secondary
    }
    Label {
        Layout.fillWidth: true
        text: zeile.text
        wrapMode: Text.Wrap
        font.pixelSize: Schrift.text
        color: zeile.blockierend ? Farben.error : Farben.aufSurfaceVariant
    }
}
