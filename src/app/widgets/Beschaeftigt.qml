import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The dimmed layer over a form while a long step runs: a card with a progress circle and what
// happens. It takes every click, so nothing can be started twice.
Rectangle {
    id: schicht

    property string text

    color: Farben.schleier
    z: 50

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        height: reihe.implicitHeight + 48
        radius: 16
        color: Farben.karte

        RowLayout {
            id: reihe
            anchors.fill: parent
            anchors.margins: 24
            spacing: 20
            // Running from the start: under the software renderer a circle started later stays unseen.
            BusyIndicator { running: true; implicitWidth: 40; implicitHeight: 40 }
            Label {
                Layout.fillWidth: true
                text: schicht.text
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.betont
                color: Farben.aufSurface
            }
        }
    }
}
