import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The strip above the page: which page, the buttons for guides, and how many fields it has.
Item {
    id: leiste

    property PositionenEditorModel modell
    readonly property bool mitHilfslinien: modell.waagerecht.length + modell.senkrecht.length > 0

    implicitHeight: zeile.implicitHeight + 8

    RowLayout {
        id: zeile
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8

        Label {
            text: "Seite"
            font.pixelSize: 15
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
            text: "Alle Hilfslinien entfernen"
            Accessible.name: text
            font.pixelSize: 14
            font.capitalization: Font.MixedCase
            onClicked: leiste.modell.hilfslinienEntfernen()
        }
        Item { Layout.fillWidth: true }
        Label {
            text: leiste.modell.anzahl + " Felder"
            font.pixelSize: 14
            color: Farben.aufSurfaceVariant
        }
    }
}
