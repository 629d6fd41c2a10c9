pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A block of numbered single lines, as the printed form has them; as many fields as lines given.
ColumnLayout {
    id: block

    property string titel
    property var zeilen: []
    // The indices of the lines that the printed form cannot show whole.
    property var passtNicht: []
    signal geaendert(int index, string text)

    function ersteZeileFokussieren() {
        felder.itemAt(0)?.eingabe?.forceActiveFocus(Qt.OtherFocusReason)
    }

    Layout.fillWidth: true
    spacing: 6

    Label {
        Layout.topMargin: 8
        text: block.titel
        font.pixelSize: Schrift.text
        font.weight: Font.Medium
        color: Farben.aufSurfaceVariant
    }

    Repeater {
        id: felder
        model: block.zeilen.length
        delegate: WertFeld {
            required property int index
            Layout.fillWidth: true
            wert: block.zeilen[index] ?? ""
            praefix: (index + 1) + "  "
            hinweis: "Zeile " + (index + 1)
            passtNicht: block.passtNicht.indexOf(index) >= 0
            onGeaendert: text => block.geaendert(index, text)
        }
    }
}
