import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A full-width strip above the preview with an icon and a sentence, e.g. that the document is
// still a draft.
Rectangle {
    id: banner

    property string symbol: "info"
    property string text
    property color vordergrund: Farben.aufSecondaryContainer

    Layout.fillWidth: true
    implicitHeight: reihe.implicitHeight + 20
    color: Farben.secondaryContainer

    RowLayout {
        id: reihe
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        Symbol {
            Layout.alignment: Qt.AlignTop
            name: banner.symbol
            groesse: 20
            farbe: banner.vordergrund
        }
        Label {
            Layout.fillWidth: true
            text: banner.text
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.text
            color: banner.vordergrund
        }
    }
}
