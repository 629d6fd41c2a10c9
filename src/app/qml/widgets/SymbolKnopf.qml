import QtQuick
import QtQuick.Controls
import Ostrel

// A round icon button (48 × 48, touch-sized) with a tooltip; its accessible name is the tooltip,
// so that tests and screen readers find it by what a person reads.
ToolButton {
    id: knopf

    property string symbol
    property string tipp
    property color farbe: Farben.aufSurfaceVariant
    // A small dot at the upper right, e.g. for "something new in the settings".
    property bool punkt: false

    implicitWidth: 48
    implicitHeight: 48
    display: AbstractButton.IconOnly
    text: tipp
    Accessible.name: tipp
    ToolTip.visible: hovered && tipp !== ""
    ToolTip.text: tipp
    ToolTip.delay: 500

    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            name: knopf.symbol
            farbe: knopf.enabled ? knopf.farbe : Qt.rgba(0.12, 0.11, 0.09, 0.38)
        }
        Rectangle {
            visible: knopf.punkt
            width: 9
            height: 9
            radius: 4.5
            color: Farben.error
            x: parent.width / 2 + 5
            y: parent.height / 2 - 12
        }
    }
}
