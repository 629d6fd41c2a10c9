import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Under a row of the logbook whose value the printed form cannot show whole, even set at its
// smallest size: the PDF cuts it there, so the technician can shorten it.
RowLayout {
    spacing: 4

    Symbol {
        name: "content_cut"
        groesse: 14
        farbe: Farben.error
    }
    Label {
        Layout.fillWidth: true
        text: "Passt nicht ganz aufs Formular"
        wrapMode: Text.WordWrap
        font.pixelSize: Schrift.klein
        color: Farben.error
    }
}
