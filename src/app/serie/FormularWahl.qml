pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The two forms side by side, one of them chosen: it is filled and carries a check mark, or a lock
// once the choice can no longer change.
RowLayout {
    id: wahl

    // Name and title of each form.
    property var formulare: []
    property string gewaehlt
    property bool gesperrt: false
    signal gewaehltWorden(string name)

    Layout.fillWidth: true
    spacing: 8

    Repeater {
        model: wahl.formulare.length
        delegate: AbstractButton {
            id: knopf
            required property int index
            readonly property var formular: wahl.formulare[index]
            readonly property bool an: formular.name === wahl.gewaehlt

            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 48
            enabled: !wahl.gesperrt
            checkable: false
            checked: an
            text: formular.titel
            Accessible.name: formular.titel
            Accessible.role: Accessible.RadioButton
            Accessible.checked: an
            onClicked: wahl.gewaehltWorden(formular.name)

            background: Rectangle {
                color: knopf.an ? Farben.secondaryContainer
                     : knopf.down ? Farben.surfaceVariant
                     : knopf.hovered ? Farben.surfaceContainerLow : "transparent"
                border.width: knopf.visualFocus ? 2 : 1
                border.color: knopf.visualFocus ? Farben.primary : Farben.outline
                radius: 24
            }

            contentItem: RowLayout {
                spacing: 8
                Item { Layout.fillWidth: true }
                Symbol {
                    visible: knopf.an
                    name: knopf.enabled ? "check" : "lock"
                    groesse: 18
                    farbe: Farben.aufSecondaryContainer
                }
                Label {
                    text: knopf.text
                    elide: Text.ElideRight
                    Layout.maximumWidth: knopf.width - 56
                    font.pixelSize: Schrift.textGross
                    font.weight: Font.DemiBold
                    color: knopf.an ? Farben.aufSecondaryContainer
                         : knopf.enabled ? Farben.aufSurface : Farben.gesperrt
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
