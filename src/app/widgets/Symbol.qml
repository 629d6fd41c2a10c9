import QtQuick
import Ostrel

// A Material icon by its name ("settings", "delete", "photo_camera", …), drawn from the icon font
// built into the program. Never read out or listed as a text of the screen.
Text {
    id: symbol

    property string name
    property color farbe: Farben.aufSurface
    property real groesse: 24
    // Marks the item for the screen-text listing, which leaves icons out.
    readonly property bool istSymbol: true

    // The icon font's glyphs are square: one line of exactly the icon's size.
    lineHeightMode: Text.FixedHeight
    lineHeight: groesse
    text: name
    color: farbe
    font.family: Farben.symbolSchrift
    font.pixelSize: groesse
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    Accessible.ignored: true
}
