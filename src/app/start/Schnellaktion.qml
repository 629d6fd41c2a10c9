import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A quick-action card of the home screen: an icon, a title (the button's text) and one line of
// explanation; `hervorgehoben` draws it in the primary container colours.
AbstractButton {
    id: karte

    property string symbol
    property string beschreibung
    property bool hervorgehoben: false

    readonly property color vordergrund: hervorgehoben ? Farben.aufPrimaryContainer : Farben.aufSurface
    readonly property color grund: hervorgehoben ? Farben.primaryContainer : Farben.surfaceContainerLow

    Accessible.name: text
    Accessible.description: beschreibung
    focusPolicy: Qt.StrongFocus
    padding: 16
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 16
        color: karte.down ? Qt.darker(karte.grund, 1.1) : karte.hovered ? Qt.darker(karte.grund, 1.04) : karte.grund
        border.width: karte.visualFocus ? 2 : karte.hervorgehoben ? 0 : 1
        border.color: karte.visualFocus ? Farben.primary : Farben.outlineVariant
    }

    contentItem: ColumnLayout {
        spacing: 6

        Symbol {
            name: karte.symbol
            groesse: 28
            farbe: karte.hervorgehoben ? Farben.primary : Farben.aufSurfaceVariant
        }
        Label {
            Layout.fillWidth: true
            text: karte.text
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.betont
            font.weight: Font.DemiBold
            color: karte.vordergrund
        }
        Label {
            Layout.fillWidth: true
            text: karte.beschreibung
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.text
            color: karte.hervorgehoben ? Farben.aufPrimaryContainer : Farben.aufSurfaceVariant
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
