import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The scrolling content of a form screen: the whole window scrolls (wheel, touch, scroll bar at
// the window's edge) while the rows stay in a column of at most 760 pixels at the top centre.
//
// What a person operates stays under the pointer: when content above the control that last took
// the focus changes height (a line leaves the "Noch offen" card, a row appears), the page moves
// by as much, so a second click aimed from the same look meets what it was aimed at.
Flickable {
    id: flaeche

    property real maxBreite: 760
    default property alias inhalt: spalte.data

    // The focused control and its parents up to the column, and where it stood in the column.
    property var _kette: []
    property real _ankerY: 0

    // While another screen slides over it, the page gives its header's and footer's room to the
    // form for a moment, and the Flickable pulls a page scrolled to the end back by as much. The
    // place from before is taken up again once the form has its height back.
    property real _gemerkt: NaN
    property real _gemerkteHoehe: 0
    property real _letzteHoehe: 0

    function _festhalten(item: Item) {
        for (const teil of _kette) {
            if (teil)
                teil.yChanged.disconnect(_nachziehen)
        }
        const kette = []
        let teil = item
        for (; teil && teil !== spalte; teil = teil.parent)
            kette.push(teil)
        _kette = teil === spalte ? kette : []
        for (const glied of _kette)
            glied.yChanged.connect(_nachziehen)
        _ankerY = _kette.length > 0 ? _kette[0].mapToItem(spalte, 0, 0).y : 0
    }

    function _nachziehen() {
        const anker = _kette.length > 0 ? _kette[0] : null
        if (!anker)
            return
        const y = anker.mapToItem(spalte, 0, 0).y
        const verschoben = y - _ankerY
        _ankerY = y
        // A person scrolling moves the page, not the content: nothing to hold then.
        if (verschoben === 0 || flaeche.dragging || flaeche.flicking)
            return
        // At the top of the page there is no room to scroll into: a little room above the content
        // takes the place of what went, for as long as the content needs it to stay put.
        const neu = flaeche.contentY + verschoben
        flaeche.topMargin = Math.max(0, -neu)
        flaeche.contentY = neu
        if (!isNaN(flaeche._gemerkt))
            flaeche._gemerkt += verschoben
        Qt.callLater(flaeche.returnToBounds)
    }

    // A control that takes the focus while wholly out of sight (Tab, or a screen that opens at a
    // field) is brought into view; one that is seen, even in part, stays where the pointer met it.
    function _insBild(item: Item) {
        let teil = item
        while (teil && teil !== spalte)
            teil = teil.parent
        if (!teil)
            return
        const y = item.mapToItem(spalte, 0, 0).y
        if (y + item.height > flaeche.contentY && y < flaeche.contentY + flaeche.height)
            return
        flaeche.contentY = Math.max(0, Math.min(y - flaeche.height / 3, flaeche.contentHeight - flaeche.height))
    }

    Connections {
        target: flaeche.Window.window
        function onActiveFocusItemChanged() {
            flaeche._insBild(flaeche.Window.activeFocusItem)
            flaeche._festhalten(flaeche.Window.activeFocusItem)
        }
    }

    onHeightChanged: {
        if (isNaN(_gemerkt) && _letzteHoehe > 0) {
            _gemerkt = contentY
            _gemerkteHoehe = _letzteHoehe
        } else if (height === _gemerkteHoehe) {
            contentY = _gemerkt
            _gemerkt = NaN
        }
        _letzteHoehe = height
    }
    onMovementStarted: _gemerkt = NaN
    // Scrolled on past the room above, the page needs it no more.
    onMovementEnded: topMargin = Math.max(0, -contentY)

    clip: true
    contentWidth: width
    contentHeight: spalte.implicitHeight + 32
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: spalte
        x: (flaeche.width - width) / 2
        y: 16
        width: Math.min(flaeche.width, flaeche.maxBreite) - 32
        spacing: 12
    }
}
