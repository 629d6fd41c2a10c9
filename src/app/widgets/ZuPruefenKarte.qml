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
    // Still to be looked at: open work, in amber like every open thing.
    color: Farben.secondaryContainer

    ColumnLayout {
        id: spalte
        anchors.fill: parent
        anchors.margins: 16
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Symbol { Layout.alignment: Qt.AlignTop; name: "checklist"; groesse: 20; farbe: Farben.aufSecondaryContainer }
            Label {
                Layout.fillWidth: true
                text: "Automatisch eingelesen, bitte kontrollieren"
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.textGross
                font.weight: Font.DemiBold
                color: Farben.aufSecondaryContainer
            }
        }

        Repeater {
            model: karte.notizen
            delegate: Label {
                required property string modelData
                Layout.fillWidth: true
                text: "· " + modelData
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.text
                color: Farben.aufSecondaryContainer
            }
        }

        Button {
            Layout.alignment: Qt.AlignRight
            text: "Kontrolliert"
            Accessible.name: text
            font.capitalization: Font.MixedCase
            font.pixelSize: Schrift.textGross
            highlighted: false
            flat: false
            Material.background: Farben.primaryContainer
            Material.foreground: Farben.aufPrimaryContainer
            onClicked: karte.kontrolliert()
        }
    }
}
