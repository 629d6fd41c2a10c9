import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The strip above the page: which page, the buttons for guides, and how many fields it has. What
// does not fit beside the page choice wraps to a second line, so that nothing runs off the edge of
// a narrow window.
Item {
    id: leiste

    property PositionenEditorModel modell
    readonly property bool mitHilfslinien: modell.waagerecht.length + modell.senkrecht.length > 0

    // One line until the strip knows its width: a first layout at width 0 stacks every button,
    // and the page below would be fetched for the small space that leaves.
    implicitHeight: width > 0 ? knoepfe.implicitHeight + 8 : 56

    Flow {
        id: knoepfe
        anchors.left: parent.left
        anchors.right: zahl.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 8

        RowLayout {
            spacing: 8
            height: 48

            Label {
                text: "Seite"
                font.pixelSize: Schrift.textGross
                color: Farben.aufSurface
            }
            ComboBox {
                id: wahl
                Layout.preferredWidth: 170
                model: leiste.modell.seiten
                textRole: "text"
                valueRole: "seite"
                currentIndex: leiste.modell.seitenIndex
                Accessible.name: "Seite wählen"
                onActivated: leiste.modell.seite = wahl.currentValue
            }
        }
        SymbolKnopf {
            symbol: "horizontal_rule"
            tipp: "Waagerechte Hilfslinie, Felder rasten daran ein. Zum Entfernen an den Rand ziehen."
            onClicked: leiste.modell.hilfslinieNeu(true)
        }
        SymbolKnopf {
            symbol: "horizontal_rule"
            // The same stroke standing upright.
            rotation: 90
            tipp: "Senkrechte Hilfslinie"
            onClicked: leiste.modell.hilfslinieNeu(false)
        }
        Button {
            visible: leiste.mitHilfslinien
            flat: true
            height: 48
            text: "Alle Hilfslinien entfernen"
            Accessible.name: text
            font.pixelSize: Schrift.text
            font.capitalization: Font.MixedCase
            onClicked: leiste.modell.hilfslinienEntfernen()
        }
    }

    Label {
        id: zahl
        anchors.right: parent.right
        anchors.rightMargin: 16
        // Level with the page choice, also when the buttons wrap below it.
        y: knoepfe.y + (48 - height) / 2
        text: leiste.modell.anzahl + (leiste.modell.anzahl === 1 ? " Feld" : " Felder")
        font.pixelSize: Schrift.text
        color: Farben.aufSurfaceVariant
    }
}
