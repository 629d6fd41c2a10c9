pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A text row that also offers the values used before, most frequent first (the first 15): those
// that hold what is typed, searched as the home screen searches ("goerlitz" finds "Görlitz"), or
// all of them when none does.
ColumnLayout {
    id: zeile

    property string titel
    property string wert: bindung.wert ?? ""
    property var vorschlaege: []
    property string hilfe
    property bool passtNicht: bindung.passtNicht
    signal geaendert(string text)
    // Bound by key: a row given `dokument` and `pfad` reads its value there and writes its
    // changes back; without them its user sets `wert` and handles `geaendert`.
    property alias dokument: bindung.dokument
    property alias pfad: bindung.pfad
    Feldbindung { id: bindung }
    onGeaendert: neu => bindung.setze(neu)

    property string _vorher: wert
    readonly property var passende: {
        const treffer = Suche.gefiltert(zeile.vorschlaege, feld.text)
        return treffer.length > 0 ? treffer : zeile.vorschlaege
    }

    // The other order than a plain text row: the field's own text wins first.
    onWertChanged: {
        if (zeile.wert !== feld.text && zeile.wert !== zeile._vorher)
            feld.text = zeile.wert
        zeile._vorher = zeile.wert
    }

    Layout.fillWidth: true
    spacing: 2

    Label {
        Layout.fillWidth: true
        text: zeile.titel
        elide: Text.ElideRight
        font.pixelSize: Schrift.klein
        color: feld.activeFocus ? Farben.primary : Farben.aufSurfaceVariant
    }

    Rectangle {
        id: rahmen
        Layout.fillWidth: true
        implicitHeight: 44
        radius: 6
        color: Farben.karte
        border.width: feld.activeFocus ? 2 : 1
        border.color: feld.activeFocus ? Farben.primary : Farben.outline

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            spacing: 0

            TextField {
                id: feld
                Layout.fillWidth: true
                text: zeile.wert
                font.pixelSize: Schrift.betont
                leftPadding: 0
                topPadding: 8
                bottomPadding: 8
                background: null
                selectByMouse: true
                Accessible.name: zeile.titel
                // The keyboard's way to the suggestions, since their button is no stop for Tab.
                Keys.onPressed: ereignis => {
                    if (ereignis.key === Qt.Key_Down && (ereignis.modifiers & Qt.AltModifier) && zeile.vorschlaege.length > 0) {
                        zeile.vorschlaegeZeigen()
                        ereignis.accepted = true
                    }
                }
                onTextEdited: {
                    zeile._vorher = text
                    zeile.geaendert(text)
                }
            }

            SymbolKnopf {
                visible: zeile.vorschlaege.length > 0
                symbol: "arrow_drop_down"
                tipp: "Bereits verwendet"
                onClicked: zeile.vorschlaegeZeigen()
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

    // Under the whole field and as wide as it, so that the list stays inside the window on a
    // narrow screen too.
    function vorschlaegeZeigen() {
        liste.width = rahmen.width
        liste.popup(rahmen, 0, rahmen.height)
    }

    Menu {
        id: liste
        margins: 8
        Repeater {
            model: zeile.passende.slice(0, 15)
            delegate: MenuItem {
                required property string modelData
                text: modelData
                Accessible.name: modelData
                onTriggered: {
                    feld.text = modelData
                    zeile._vorher = modelData
                    zeile.geaendert(modelData)
                    feld.forceActiveFocus()
                }
            }
        }
    }
}
