import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A modal dialog in the window's centre, drawn by us: the style's dialog background needs a
// shader the software renderer lacks, and without it the dialog's middle would be see-through.
Dialog {
    id: dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // Never taller than the window: a long content scrolls inside (its own Flickable), the buttons
    // stay in reach.
    height: parent ? Math.min(implicitHeight, parent.height - 48) : implicitHeight

    background: Rectangle {
        radius: 20
        color: Farben.surfaceContainerLow
        border.width: 1
        border.color: Farben.outlineVariant
    }
    // An icon before the title, e.g. "photo_camera" for a question about a photo; none when empty.
    property string symbol

    header: RowLayout {
        visible: dialog.title !== ""
        spacing: 12
        Symbol {
            Layout.leftMargin: 24
            Layout.topMargin: 24
            visible: dialog.symbol !== ""
            name: dialog.symbol
            farbe: Farben.primary
        }
        Label {
            Layout.fillWidth: true
            text: dialog.title
            wrapMode: Text.WordWrap
            padding: 24
            leftPadding: dialog.symbol !== "" ? 0 : 24
            bottomPadding: 0
            font.pixelSize: Schrift.titel
            color: Farben.aufSurface
        }
    }
}
