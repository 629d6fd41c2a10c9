import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One document in the list: a badge for its state, its title, its site (not in the compact form
// inside a series card) and the line with form, state and date of the last change, and a menu.
Item {
    id: rahmen

    required property int index
    required property string art
    required property string dokumentId
    required property string titel
    required property string ort
    required property string zeile
    required property bool vollstaendig
    required property int zuPruefen
    required property bool serienEnde
    // The width of the content column.
    property real breite: width
    readonly property bool kompakt: art === "kompakt"
    // The status line says "vollständig" only when no value waits to be confirmed either.
    readonly property bool erledigt: vollstaendig && zuPruefen === 0
    readonly property bool markiert: ListView.isCurrentItem && ListView.view.activeFocus
    // The menu button, where the keyboard's menu key opens the menu. Set by the button itself: an
    // id inside the tile's deferred contentItem would make it immediate.
    property Item mehrKnopf: null

    signal geoeffnet()
    // The menu button was pressed; the menu opens at `knopf`.
    signal mehr(Item knopf)

    // The keyboard's Enter on this row.
    function aktivieren() {
        rahmen.geoeffnet()
    }

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: kachel.y + kachel.height + (kompakt ? (serienEnde ? 12 : 4) : 0)

    // Inside a series the tile lies on the series card, which ends below its last tile.
    Rectangle {
        visible: rahmen.kompakt
        x: (rahmen.width - width) / 2
        width: rahmen.breite
        height: rahmen.height
        radius: rahmen.serienEnde ? 16 : 0
        color: Farben.surfaceContainer

        Rectangle {
            visible: rahmen.serienEnde
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: parent.radius
            color: parent.color
        }
    }

    ItemDelegate {
        id: kachel

        x: (rahmen.width - rahmen.breite) / 2 + (rahmen.kompakt ? 12 : 0)
        y: rahmen.kompakt ? 4 : 8
        width: rahmen.breite - (rahmen.kompakt ? 24 : 0)
        text: rahmen.titel
        Accessible.name: rahmen.titel
        Accessible.description: rahmen.zeile
        focusPolicy: Qt.NoFocus
        padding: 16
        rightPadding: 4
        topPadding: rahmen.kompakt ? 8 : 12
        bottomPadding: rahmen.kompakt ? 8 : 12
        topInset: 0
        bottomInset: 0
        onClicked: rahmen.geoeffnet()

        background: Rectangle {
            radius: 12
            color: kachel.down ? Farben.karteGedrueckt : kachel.hovered ? Farben.karteUeber : Farben.karte
            border.width: rahmen.markiert ? 2 : 1
            border.color: rahmen.markiert ? Farben.primary : Farben.outlineVariant
        }

        contentItem: RowLayout {
            spacing: 16

            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: rahmen.kompakt ? 32 : 40
                implicitHeight: implicitWidth
                radius: implicitWidth / 2
                // Complete green, open amber; the symbol tells notes to confirm from open points.
                color: rahmen.vollstaendig ? Farben.vollstaendig : Farben.primaryContainer

                Symbol {
                    anchors.centerIn: parent
                    groesse: rahmen.kompakt ? 18 : 22
                    name: rahmen.vollstaendig ? "check" : rahmen.zuPruefen > 0 ? "rule" : "edit"
                    farbe: rahmen.vollstaendig ? Farben.aufVollstaendig : Farben.aufPrimaryContainer
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Label {
                    Layout.fillWidth: true
                    text: rahmen.titel
                    elide: Text.ElideRight
                    font.pixelSize: Schrift.betont
                    font.weight: Font.Medium
                    color: Farben.aufSurface
                }
                Label {
                    Layout.fillWidth: true
                    visible: !rahmen.kompakt
                    text: rahmen.ort
                    elide: Text.ElideRight
                    font.pixelSize: Schrift.text
                    color: Farben.aufSurfaceVariant
                }
                Label {
                    Layout.fillWidth: true
                    text: rahmen.zeile
                    elide: Text.ElideRight
                    font.pixelSize: Schrift.text
                    color: rahmen.erledigt ? Farben.vollstaendig : Farben.primary
                }
            }

            SymbolKnopf {
                Layout.alignment: Qt.AlignVCenter
                symbol: "more_vert"
                tipp: "Mehr"
                // The keyboard reaches the menu through the list (the menu key, Delete).
                focusPolicy: Qt.NoFocus
                onClicked: rahmen.mehr(this)
                Component.onCompleted: rahmen.mehrKnopf = this
            }
        }
    }
}
