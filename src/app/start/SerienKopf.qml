import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The top of a series card: its name, how many doors it holds and how many are open, and the
// collective PDF when it holds more than one report. Its compact tiles follow as rows of their own.
Item {
    id: kopf

    required property int index
    required property string titel
    required property string zeile
    required property bool vollstaendig
    required property bool sammelPdf
    required property var protokollIds
    property real breite: width
    readonly property bool markiert: ListView.isCurrentItem && ListView.view.activeFocus

    signal sammelPdfGewuenscht()

    // The keyboard's Enter on this row.
    function aktivieren() {
        if (kopf.sammelPdf)
            kopf.sammelPdfGewuenscht()
    }

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: karte.y + karte.height

    Rectangle {
        id: karte
        x: (kopf.width - width) / 2
        y: 12
        width: kopf.breite
        height: reihe.implicitHeight + 24
        radius: 16
        color: Farben.surfaceContainer
        border.width: kopf.markiert ? 2 : 0
        border.color: Farben.primary

        // Only the top corners are round: the card goes on below with its tiles.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
            visible: !kopf.markiert
        }

        RowLayout {
            id: reihe
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            anchors.leftMargin: 16
            spacing: 12

            Symbol {
                name: "burst_mode"
                farbe: Farben.secondary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: kopf.titel
                    elide: Text.ElideRight
                    font.pixelSize: Schrift.betont
                    font.weight: Font.DemiBold
                    color: Farben.aufSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: kopf.zeile
                    elide: Text.ElideRight
                    font.pixelSize: Schrift.text
                    color: kopf.vollstaendig ? Farben.vollstaendig : Farben.primary
                }
            }
            RahmenKnopf {
                visible: kopf.sammelPdf
                text: "Sammel-PDF"
                Accessible.name: text
                leftPadding: 16
                rightPadding: 16
                onClicked: kopf.sammelPdfGewuenscht()
            }
        }
    }
}
