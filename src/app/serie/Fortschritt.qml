import QtQuick
import Ostrel

// A thin progress bar; a running stripe while the amount is not known (`wert` below 0). Drawn by
// hand: it looks the same under every scene graph renderer.
Rectangle {
    id: balken

    property real wert: -1

    implicitHeight: 6
    radius: 3
    color: Farben.surfaceVariant
    clip: true

    Rectangle {
        visible: balken.wert >= 0
        width: balken.width * Math.max(0, Math.min(1, balken.wert))
        height: parent.height
        radius: parent.radius
        color: Farben.primary
        Behavior on width { NumberAnimation { duration: 200 } }
    }

    Rectangle {
        id: streifen
        visible: balken.wert < 0
        width: balken.width * 0.3
        height: parent.height
        radius: parent.radius
        color: Farben.primary
        NumberAnimation on x {
            running: streifen.visible
            from: -streifen.width
            to: balken.width
            duration: 1200
            loops: Animation.Infinite
        }
    }
}
