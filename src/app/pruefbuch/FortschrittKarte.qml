pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// What still stands against releasing the logbook, or that nothing does.
HinweisKarte {
    id: karte

    property var hindernisse: []
    readonly property bool offen: hindernisse.length > 0

    symbol: offen ? "checklist" : "verified"
    hintergrund: offen ? Farben.offenContainer : Farben.vollstaendigContainer
    vordergrund: offen ? Farben.aufOffenContainer : Farben.aufVollstaendigContainer
    text: offen ? "" : "Alle Pflichtangaben sind vorhanden. Das Prüfbuch kann freigegeben werden."

    Label {
        Layout.fillWidth: true
        visible: karte.offen
        text: "Noch offen: " + karte.hindernisse.length + (karte.hindernisse.length === 1 ? " Angabe" : " Angaben")
        wrapMode: Text.WordWrap
        font.pixelSize: Schrift.textGross
        font.weight: Font.DemiBold
        color: karte.vordergrund
    }
    Repeater {
        model: karte.offen ? karte.hindernisse : []
        delegate: Label {
            required property string modelData
            Layout.fillWidth: true
            text: "• " + modelData
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.text
            color: karte.vordergrund
        }
    }
}
