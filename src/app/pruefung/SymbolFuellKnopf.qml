import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrel

// The filled main button with an icon before its text; while its work runs, a small progress
// circle takes the icon's place.
FuellKnopf {
    id: knopf

    property string symbol
    property bool beschaeftigt: false
    readonly property color inhaltsfarbe: enabled ? Farben.aufPrimary : Farben.gesperrt

    leftPadding: 20

    contentItem: Item {
        implicitWidth: zeile.implicitWidth
        implicitHeight: zeile.implicitHeight

        RowLayout {
            id: zeile
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 8

            // Always running, shown only while busy (see the preview's progress circle).
            BusyIndicator {
                visible: knopf.beschaeftigt
                running: true
                padding: 0
                implicitWidth: 20
                implicitHeight: 20
                Material.accent: knopf.inhaltsfarbe
            }
            Symbol {
                visible: !knopf.beschaeftigt && knopf.symbol !== ""
                name: knopf.symbol
                groesse: 20
                farbe: knopf.inhaltsfarbe
            }
            Text {
                Layout.fillWidth: true
                text: knopf.text
                font: knopf.font
                color: knopf.inhaltsfarbe
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
