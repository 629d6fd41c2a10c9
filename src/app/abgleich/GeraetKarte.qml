import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A device found on the network (or typed by hand) as one choice of a radio group: its name,
// below it where it is reached.
AbstractButton {
    id: karte

    property string name
    property string ziel
    property bool gewaehlt: false

    Layout.fillWidth: true
    implicitHeight: Math.max(64, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    text: name
    Accessible.name: name
    Accessible.role: Accessible.RadioButton
    Accessible.checked: gewaehlt

    background: Rectangle {
        radius: 12
        color: karte.gewaehlt ? Farben.secondaryContainer
             : karte.down ? Farben.karteGedrueckt
             : karte.hovered ? Farben.karteUeber : Farben.karte
        border.width: karte.visualFocus ? 2 : 1
        border.color: karte.visualFocus || karte.gewaehlt ? Farben.primary : Farben.outlineVariant
    }

    contentItem: RowLayout {
        spacing: 12

        Symbol {
            name: karte.gewaehlt ? "radio_button_checked" : "radio_button_unchecked"
            farbe: karte.gewaehlt ? Farben.primary : Farben.aufSurfaceVariant
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: karte.name
                elide: Text.ElideRight
                font.pixelSize: Schrift.betont
                color: Farben.aufSurface
            }
            Label {
                Layout.fillWidth: true
                text: karte.ziel
                elide: Text.ElideRight
                font.pixelSize: Schrift.hinweis
                color: Farben.aufSurfaceVariant
            }
        }
    }
}
