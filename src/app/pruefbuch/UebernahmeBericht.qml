pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Where the values of a nameplate reading went: into the form, only into the master data, or
// nowhere, each with its heading.
PruefbuchDialog {
    id: dialog

    // Each {ueberschrift, text}.
    property var teile: []

    function zeige(neu: var) {
        teile = neu
        open()
    }

    symbol: "check_circle"
    title: "Werte übernommen"
    knoepfe: ["Verstanden"]

    // Content of the dialog's own content item rather than a replacement of it, so that its ids
    // leave the deferred contentItem alone.
    ScrollView {
        id: rolle
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: rolle.availableWidth
            spacing: 4

            Repeater {
                model: dialog.teile.length
                delegate: ColumnLayout {
                    id: teil
                    required property int index
                    readonly property var daten: dialog.teile[index]
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: teil.daten.ueberschrift
                        wrapMode: Text.WordWrap
                        font.pixelSize: Schrift.textGross
                        font.weight: Font.DemiBold
                        color: Farben.aufSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        text: teil.daten.text
                        wrapMode: Text.WordWrap
                        font.pixelSize: Schrift.text
                        color: Farben.aufSurfaceVariant
                    }
                }
            }
        }
    }
}
