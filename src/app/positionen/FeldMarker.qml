import QtQuick
import Ostrel

// One field of the page: its key in a small box whose top-left corner is the field's position. A
// tap selects it; a drag moves it step by step through the model, which keeps it on the page and
// lets it catch on guides.
Item {
    id: marker

    required property string schluessel
    required property real posX
    required property real posY
    required property bool geaendert
    property PositionenEditorModel modell
    property real seitenBreite
    property real seitenHoehe

    readonly property bool gewaehlt: modell !== null && modell.ausgewaehlt === schluessel
    readonly property color farbe: gewaehlt ? Farben.primary : geaendert ? "#EF6C00" : "#EF5350"

    // Pressed or chosen by keyboard: the page takes the keyboard for the arrow keys.
    signal angefasst()

    function waehlen() {
        marker.modell.waehle(marker.schluessel)
        marker.angefasst()
    }

    x: posX * seitenBreite
    y: posY * seitenHoehe
    z: gewaehlt ? 2 : 1
    width: Math.max(14, beschriftung.implicitWidth + 4)
    height: Math.max(12, beschriftung.implicitHeight)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: schluessel
    Keys.onSpacePressed: marker.waehlen()
    Keys.onReturnPressed: marker.waehlen()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(marker.farbe.r, marker.farbe.g, marker.farbe.b, marker.gewaehlt ? 0.35 : 0.12)
        border.width: marker.gewaehlt ? 1.6 : 0.8
        border.color: marker.farbe
    }

    Rectangle {
        visible: marker.activeFocus
        anchors.fill: parent
        anchors.margins: -3
        color: "transparent"
        border.width: 1.5
        border.color: Farben.primary
    }

    Text {
        id: beschriftung
        anchors.centerIn: parent
        text: marker.schluessel
        color: marker.farbe
        font.pixelSize: marker.gewaehlt ? 8 : 6
        font.bold: marker.gewaehlt
    }

    MouseArea {
        id: griff

        // In window coordinates, which do not move with the marker.
        property point start
        property point letzter
        property bool zieht: false

        function ende() {
            if (griff.zieht)
                marker.modell.ziehenBeenden()
            griff.zieht = false
        }

        // A little larger than the box, for a finger.
        anchors.fill: parent
        anchors.margins: -3
        preventStealing: true
        cursorShape: griff.zieht ? Qt.ClosedHandCursor : Qt.OpenHandCursor

        onPressed: maus => {
            const p = griff.mapToItem(null, maus.x, maus.y)
            griff.start = p
            griff.letzter = p
            griff.zieht = false
            marker.waehlen()
        }
        onPositionChanged: maus => {
            const p = griff.mapToItem(null, maus.x, maus.y)
            if (!griff.zieht) {
                // A shaking finger on a tap moves nothing.
                const schwelle = Qt.styleHints.startDragDistance
                if (Math.abs(p.x - griff.start.x) < schwelle && Math.abs(p.y - griff.start.y) < schwelle)
                    return
                griff.zieht = true
                marker.modell.ziehenBeginnen(marker.schluessel)
            }
            marker.modell.ziehen((p.x - griff.letzter.x) / marker.seitenBreite, (p.y - griff.letzter.y) / marker.seitenHoehe)
            griff.letzter = p
        }
        onReleased: griff.ende()
        onCanceled: griff.ende()
    }
}
