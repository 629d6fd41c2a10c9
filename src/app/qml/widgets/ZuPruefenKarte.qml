pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material
import Ostrel

// The notes on automatically read values that still want a look; nothing while there are none.
Rectangle {
    id: karte

    property var notizen: []
    signal kontrolliert()

    visible: notizen.length > 0
    Layout.fillWidth: true
    implicitHeight: visible ? spalte.implicitHeight + 32 : 0
    radius: 12
    color: Farben.tertiaryContainer

    ColumnLayout {
        id: spalte
        anchors.fill: parent
        anchors.margins: 16
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Symbol { Layout.alignment: Qt.AlignTop; name: "checklist"; groesse: 20; farbe: Farben.aufTertiaryContainer }
            Label {
                Layout.fillWidth: true
                text: "Automatisch eingelesen, bitte kontrollieren"
                wrapMode: Text.WordWrap
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Farben.aufTertiaryContainer
            }
        }

        Repeater {
            model: karte.notizen
            delegate: Label {
                required property string modelData
                Layout.fillWidth: true
                text: "· " + modelData
                wrapMode: Text.WordWrap
                font.pixelSize: 14
                color: Farben.aufTertiaryContainer
            }
        }

        Button {
            Layout.alignment: Qt.AlignRight
            text: "Kontrolliert"
            Accessible.name: text
            font.capitalization: Font.MixedCase
            font.pixelSize: 15
            highlighted: false
            flat: false
            Material.background: Farben.secondaryContainer
            Material.foreground: Farben.aufSecondaryContainer
            onClicked: karte.kontrolliert()
        }
    }
}
