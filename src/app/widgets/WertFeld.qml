import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The text field under every text row: shows the document's value and reports every keystroke,
// and keeps itself in step with the document. A value changed from outside (take-over,
// dictation, "alle erledigt") shows at once; the value the screen hands back while the user
// types is the field's own text and leaves it alone, so the cursor never jumps.
ColumnLayout {
    id: zeile

    property string wert: bindung.wert ?? ""
    property string titel
    property string hinweis
    property string einheit
    property string hilfe
    property string praefix
    // "text", "zahl", "dezimal" or "telefon": the keyboard a tablet offers.
    property string tastatur: "text"
    // More than one: a field that grows up to this many lines.
    property int zeilen: 1
    property bool nurLesen: false
    // The printed form has too little room for the value: it is cut there, and the row says so.
    property bool passtNicht: bindung.passtNicht
    property alias eingabe: loader.item
    // The loaded field: a TextField or a TextArea, which share no type that has `text`.
    readonly property var _feld: loader.item
    signal geaendert(string text)
    // Bound by key: a row given `dokument` and `pfad` reads its value there and writes its
    // changes back; without them its user sets `wert` and handles `geaendert`.
    property alias dokument: bindung.dokument
    property alias pfad: bindung.pfad
    Feldbindung { id: bindung }
    onGeaendert: neu => bindung.setze(neu)

    property string _vorher: wert

    // A text area keeps its own line breaks: CR, CRLF and the Unicode line and paragraph
    // separators that another device may have written come back as LF (and a no-break space as a
    // space). Texts that differ only so are the same text, not an edit.
    function _gleich(a: string, b: string): bool {
        const form = s => s.replace(/\r\n?|[\u2028\u2029]/g, "\n").replace(/\u00a0/g, " ")
        return a === b || form(a) === form(b)
    }

    function _abgleichen() {
        if (zeile.wert === zeile._vorher)
            return
        zeile._vorher = zeile.wert
        if (zeile._feld && !zeile._gleich(zeile.wert, zeile._feld.text))
            zeile._feld.text = zeile.wert
    }

    onWertChanged: _abgleichen()
    spacing: 2

    Label {
        Layout.fillWidth: true
        visible: zeile.titel !== ""
        text: zeile.titel
        elide: Text.ElideRight
        font.pixelSize: Schrift.klein
        color: zeile._feld && zeile._feld.activeFocus ? Farben.primary : Farben.aufSurfaceVariant
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: Math.max(44, loader.implicitHeight + 8)
        radius: 6
        color: zeile.nurLesen ? Farben.surfaceContainerLow : Farben.karte
        border.width: zeile._feld && zeile._feld.activeFocus ? 2 : 1
        border.color: zeile._feld && zeile._feld.activeFocus ? Farben.primary : Farben.outline

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 6

            Label {
                visible: zeile.praefix !== ""
                text: zeile.praefix
                font.pixelSize: Schrift.betont
                color: Farben.aufSurfaceVariant
            }

            Loader {
                id: loader
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                sourceComponent: zeile.zeilen > 1 ? mehrzeilig : einzeilig
                onLoaded: item.text = zeile.wert
            }

            Label {
                visible: zeile.einheit !== ""
                text: zeile.einheit
                font.pixelSize: Schrift.betont
                color: Farben.aufSurfaceVariant
            }
        }
    }

    Label {
        Layout.fillWidth: true
        visible: zeile.hilfe !== ""
        text: zeile.hilfe
        wrapMode: Text.WordWrap
        maximumLineCount: 3
        elide: Text.ElideRight
        font.pixelSize: Schrift.klein
        color: Farben.aufSurfaceVariant
    }

    FormularHinweis {
        Layout.fillWidth: true
        visible: zeile.passtNicht
    }

    // Unbound: the rows derive from this type, and this Qt refuses to load a bound component of a
    // base type ("Cannot instantiate bound component outside its creation context"). The two
    // fields reach the row through their creation context.
    // qmllint disable unqualified
    Component {
        id: einzeilig
        TextField {
            placeholderText: zeile.hinweis
            readOnly: zeile.nurLesen
            font.pixelSize: Schrift.betont
            leftPadding: 0
            rightPadding: 0
            topPadding: 8
            bottomPadding: 8
            background: null
            selectByMouse: true
            inputMethodHints: zeile.tastatur === "zahl" ? Qt.ImhPreferNumbers
                            : zeile.tastatur === "dezimal" ? Qt.ImhFormattedNumbersOnly
                            : zeile.tastatur === "telefon" ? Qt.ImhDialableCharactersOnly : Qt.ImhNone
            Accessible.name: zeile.titel !== "" ? zeile.titel : zeile.hinweis
            onTextEdited: {
                zeile._vorher = text
                zeile.geaendert(text)
            }
        }
    }

    Component {
        id: mehrzeilig
        TextArea {
            property bool _setzt: false
            placeholderText: zeile.hinweis
            readOnly: zeile.nurLesen
            font.pixelSize: Schrift.betont
            leftPadding: 0
            rightPadding: 0
            topPadding: 8
            bottomPadding: 8
            background: null
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            Layout.maximumHeight: zeile.zeilen * 24 + 16
            Accessible.name: zeile.titel !== "" ? zeile.titel : zeile.hinweis
            // Tab goes on to the next field, as it does from a one-line field; no form value
            // holds a tab character.
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            // A text area has no signal for edits only; the text set from the document is told
            // apart by comparing with the document's value, in the form the area keeps it, so
            // that only looking at a document never changes it.
            onTextChanged: {
                if (zeile._gleich(text, zeile.wert))
                    return
                zeile._vorher = text
                zeile.geaendert(text)
            }
        }
    }
    // qmllint enable unqualified
}
