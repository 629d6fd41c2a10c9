import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A flat card with an icon and a text, in the secondary container colours unless given others.
Rectangle {
    id: karte

    property string symbol: "info"
    property string text
    property color hintergrund: Farben.secondaryContainer
    property color vordergrund: Farben.aufSecondaryContainer
    default property alias weiteres: spalte.data

    Layout.fillWidth: true
    Layout.topMargin: 8
    Layout.bottomMargin: 8
    implicitHeight: reihe.implicitHeight + 32
    radius: 12
    color: hintergrund

    RowLayout {
        id: reihe
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Symbol {
            Layout.alignment: Qt.AlignTop
            name: karte.symbol
            groesse: 20
            farbe: karte.vordergrund
        }

        ColumnLayout {
            id: spalte
            Layout.fillWidth: true
            spacing: 4

            Label {
                Layout.fillWidth: true
                visible: karte.text !== ""
                text: karte.text
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.text
                color: karte.vordergrund
            }
        }
    }
}
