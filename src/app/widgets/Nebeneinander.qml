import QtQuick

// Rows side by side in fixed proportions ("widths 3 to 1"): each child gets its share of the
// width after the gaps; the row is as high as its highest child.
Item {
    id: reihe

    // One weight per child, in order; missing weights count 1.
    property var gewichte: []
    property real abstand: 12

    implicitHeight: {
        let h = 0
        for (let i = 0; i < children.length; ++i)
            if (children[i].visible)
                h = Math.max(h, children[i].implicitHeight)
        return h
    }

    function anordnen() {
        const kinder = []
        for (let i = 0; i < children.length; ++i)
            if (children[i].visible)
                kinder.push(i)
        let summe = 0
        for (const i of kinder)
            summe += gewichte[i] ?? 1
        const frei = width - abstand * Math.max(0, kinder.length - 1)
        let x = 0
        for (const i of kinder) {
            const kind = children[i]
            kind.x = x
            kind.width = frei * (gewichte[i] ?? 1) / summe
            x += kind.width + abstand
        }
    }

    onWidthChanged: anordnen()
    onChildrenChanged: anordnen()
    Component.onCompleted: anordnen()
}
