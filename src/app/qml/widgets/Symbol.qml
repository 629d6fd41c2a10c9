import QtQuick
import QtQuick.Shapes

// A small vector symbol drawn from a Material icon outline (24 × 24 units), so that no icon
// font or image plug-in is needed.
Item {
    id: symbol

    // "haken", "bearbeiten", "kontrollieren", "leer" or "fehler"
    property string name
    property color farbe: "black"
    property real groesse: 24

    readonly property var umrisse: ({
        "haken": "M9 16.17L4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z",
        "bearbeiten": "M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04c.39-.39.39-1.02 0-1.41l-2.34-2.34c-.39-.39-1.02-.39-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z",
        "kontrollieren": "M22 7h-9v2h9V7zm0 8h-9v2h9v-2zM5.54 11L2 7.46l1.41-1.41 2.12 2.12 4.24-4.24 1.41 1.41L5.54 11zm0 8L2 15.46l1.41-1.41 2.12 2.12 4.24-4.24 1.41 1.41L5.54 19z",
        "leer": "M19 3h-4.18C14.4 1.84 13.3 1 12 1c-1.3 0-2.4.84-2.82 2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm-7 0c.55 0 1 .45 1 1s-.45 1-1 1-1-.45-1-1 .45-1 1-1zm2 14H7v-2h7v2zm3-4H7v-2h10v2zm0-4H7V7h10v2z",
        "fehler": "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 15h-2v-2h2v2zm0-4h-2V7h2v6z"
    })

    implicitWidth: groesse
    implicitHeight: groesse

    Shape {
        anchors.fill: parent
        antialiasing: true
        // Smooth edges with the hardware renderer too, which does not antialias paths by itself.
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true

        ShapePath {
            scale: Qt.size(symbol.groesse / 24, symbol.groesse / 24)
            fillColor: symbol.farbe
            fillRule: ShapePath.WindingFill
            strokeWidth: -1
            strokeColor: "transparent"
            PathSvg { path: symbol.umrisse[symbol.name] ?? "" }
        }
    }
}
