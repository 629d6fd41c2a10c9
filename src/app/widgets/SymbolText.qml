import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrel

// What a button with an icon shows: the icon before the text, or while its work runs a small
// progress circle in the icon's place; the pair centred, the text cut where room runs out. Its
// own type so that the buttons' contentItem holds no id and stays deferred.
Item {
    id: inhalt

    property string symbol
    property string text
    property font font
    property color farbe
    property bool beschaeftigt: false

    implicitWidth: zeile.implicitWidth
    implicitHeight: zeile.implicitHeight

    RowLayout {
        id: zeile
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width)
        spacing: 8

        // Always running, shown only while busy (see the preview's progress circle).
        BusyIndicator {
            visible: inhalt.beschaeftigt
            running: true
            padding: 0
            implicitWidth: 20
            implicitHeight: 20
            Material.accent: inhalt.farbe
        }
        Symbol {
            visible: !inhalt.beschaeftigt && inhalt.symbol !== ""
            name: inhalt.symbol
            groesse: 20
            farbe: inhalt.farbe
        }
        Text {
            Layout.fillWidth: true
            text: inhalt.text
            font: inhalt.font
            color: inhalt.farbe
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }
}
