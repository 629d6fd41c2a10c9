import QtQuick
import Ostrel

// A guide across the page (waagerecht) or over its height, with a grip 16 units wide: dragged it
// moves, released near an edge it goes away.
Item {
    id: linie

    required property int index
    property bool waagerecht
    property PositionenEditorModel modell
    property real seitenBreite
    property real seitenHoehe
    readonly property var werte: modell ? (waagerecht ? modell.waagerecht : modell.senkrecht) : []
    readonly property real wert: werte[index] ?? 0

    readonly property real griffBreite: 16

    x: waagerecht ? 0 : wert * seitenBreite - griffBreite / 2
    y: waagerecht ? wert * seitenHoehe - griffBreite / 2 : 0
    width: waagerecht ? seitenBreite : griffBreite
    height: waagerecht ? griffBreite : seitenHoehe
    Accessible.role: Accessible.Slider
    Accessible.name: (waagerecht ? "Waagerechte Hilfslinie " : "Senkrechte Hilfslinie ") + (index + 1)

    Rectangle {
        anchors.centerIn: parent
        width: linie.waagerecht ? parent.width : 1.6
        height: linie.waagerecht ? 1.6 : parent.height
        color: Farben.tertiary
        opacity: 0.75
    }

    MouseArea {
        id: griff

        property real letzter

        function lage(maus) {
            const p = griff.mapToItem(null, maus.x, maus.y)
            return linie.waagerecht ? p.y : p.x
        }

        anchors.fill: parent
        preventStealing: true
        cursorShape: linie.waagerecht ? Qt.SizeVerCursor : Qt.SizeHorCursor

        onPressed: maus => griff.letzter = griff.lage(maus)
        onPositionChanged: maus => {
            const jetzt = griff.lage(maus)
            const masz = linie.waagerecht ? linie.seitenHoehe : linie.seitenBreite
            linie.modell.hilfslinieZiehen(linie.waagerecht, linie.index, (jetzt - griff.letzter) / masz)
            griff.letzter = jetzt
        }
        onReleased: linie.modell.hilfslinieLoslassen(linie.waagerecht, linie.index)
        onCanceled: linie.modell.hilfslinieLoslassen(linie.waagerecht, linie.index)
    }
}
