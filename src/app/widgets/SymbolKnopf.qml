import QtQuick
import QtQuick.Controls
import Ostrel

// A round icon button (48 × 48, touch-sized) with a tooltip; its accessible name is the tooltip,
// so that tests and screen readers find it by what a person reads. A click gives it the focus,
// Tab passes it by: Tab goes from field to field, and a space meant for a field must never
// press a button beside it (a row that is only this button sets `imTabKreis`).
ToolButton {
    id: knopf

    property string symbol
    property string tipp
    property color farbe: Farben.aufSurfaceVariant
    // A small dot at the upper right, e.g. for "something new in the settings".
    property bool punkt: false
    property bool imTabKreis: false

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: imTabKreis ? Qt.StrongFocus : Qt.ClickFocus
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
            farbe: knopf.enabled ? knopf.farbe : Farben.gesperrt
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
