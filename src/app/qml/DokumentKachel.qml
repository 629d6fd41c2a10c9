pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One document in the list: a badge for its state, its title, site and the line with form,
// state and date of the last change.
ItemDelegate {
    id: kachel

    required property string titel
    required property string ort
    required property string zeile
    required property bool vollstaendig
    required property int zuPruefen

    padding: 16
    topPadding: 12
    bottomPadding: 12
    topInset: 0
    bottomInset: 0

    background: Rectangle {
        radius: 12
        color: kachel.down ? Farben.surfaceVariant : kachel.hovered ? Farben.surfaceContainer : "#FFFFFF"
        border.width: kachel.visualFocus ? 2 : 1
        border.color: kachel.visualFocus ? Farben.primary : Farben.outlineVariant
    }

    contentItem: RowLayout {
        spacing: 16

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: kachel.vollstaendig ? Farben.vollstaendig
                 : kachel.zuPruefen > 0 ? Farben.tertiaryContainer : Farben.primaryContainer

            Symbol {
                anchors.centerIn: parent
                groesse: 22
                name: kachel.vollstaendig ? "haken" : kachel.zuPruefen > 0 ? "kontrollieren" : "bearbeiten"
                farbe: kachel.vollstaendig ? Farben.aufVollstaendig
                     : kachel.zuPruefen > 0 ? Farben.aufTertiaryContainer : Farben.aufPrimaryContainer
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: kachel.titel
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.Medium
                color: Farben.aufSurface
            }
            Label {
                Layout.fillWidth: true
                text: kachel.ort
                elide: Text.ElideRight
                font.pixelSize: 14
                color: Farben.aufSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                text: kachel.zeile
                elide: Text.ElideRight
                font.pixelSize: 14
                color: kachel.vollstaendig ? Farben.aufSurfaceVariant
                     : kachel.zuPruefen > 0 ? Farben.tertiary : Farben.primary
            }
        }
    }
}
