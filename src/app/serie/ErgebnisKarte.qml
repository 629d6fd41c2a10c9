import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One door made by the run: whether its nameplate was read and what is left to check. A tap opens
// its document.
AbstractButton {
    id: karte

    property string bezeichnung
    property string zeile
    // "fehler", "fertig" or "hinweise".
    property string zustand

    Layout.fillWidth: true
    padding: 12
    leftPadding: 16
    rightPadding: 16
    Accessible.name: bezeichnung
    Accessible.role: Accessible.Button

    background: Rectangle {
        radius: 12
        color: karte.down ? Farben.karteGedrueckt : karte.hovered ? Farben.karteUeber : Farben.karte
        border.width: karte.visualFocus ? 2 : 1
        border.color: karte.visualFocus ? Farben.primary : Farben.outlineVariant
    }

    contentItem: RowLayout {
        spacing: 16

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: karte.zustand === "fehler" ? Farben.errorContainer
                 : karte.zustand === "fertig" ? Farben.vollstaendig : Farben.offenContainer
            Symbol {
                anchors.centerIn: parent
                name: karte.zustand === "fehler" ? "error" : karte.zustand === "fertig" ? "check" : "checklist"
                groesse: 22
                farbe: karte.zustand === "fehler" ? Farben.error
                     : karte.zustand === "fertig" ? Farben.aufVollstaendig : Farben.aufOffenContainer
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: karte.bezeichnung
                elide: Text.ElideRight
                font.pixelSize: Schrift.betont
                font.weight: Font.DemiBold
                color: Farben.aufSurface
            }
            Label {
                Layout.fillWidth: true
                text: karte.zeile
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.text
                color: karte.zustand === "fehler" ? Farben.error : Farben.aufSurfaceVariant
            }
        }

        Symbol {
            name: "chevron_right"
            farbe: Farben.aufSurfaceVariant
        }
    }
}
