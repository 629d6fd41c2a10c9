pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A question with the answers "ja", "nein" and "offen"; exactly one is always chosen.
RowLayout {
    id: zeile

    property string titel
    // "ja", "nein" or "offen"
    property string wert: bindung.gebunden ? bindung.wert ?? "" : "offen"
    signal geaendert(string wert)
    // Bound by key: a row given `dokument` and `pfad` reads its value there and writes its
    // changes back; without them its user sets `wert` and handles `geaendert`.
    property alias dokument: bindung.dokument
    property alias pfad: bindung.pfad
    Feldbindung { id: bindung }
    onGeaendert: neu => bindung.setze(neu)

    Layout.fillWidth: true
    spacing: 12

    Label {
        Layout.fillWidth: true
        text: zeile.titel
        wrapMode: Text.WordWrap
        font.pixelSize: Schrift.textGross
        color: Farben.aufSurface
    }

    Row {
        spacing: -1
        Repeater {
            model: ["ja", "nein", "offen"]
            delegate: Button {
                id: teil
                required property string modelData
                required property int index
                readonly property bool gewaehlt: zeile.wert === modelData
                text: modelData
                Accessible.name: zeile.titel + " " + modelData
                checkable: true
                checked: gewaehlt
                implicitHeight: 40
                implicitWidth: 72
                topInset: 0
                bottomInset: 0
                font.capitalization: Font.MixedCase
                onClicked: {
                    checked = Qt.binding(() => teil.gewaehlt)
                    if (!teil.gewaehlt)
                        zeile.geaendert(modelData)
                }
                contentItem: Label {
                    text: teil.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Schrift.text
                    color: teil.gewaehlt ? Farben.aufSecondaryContainer : Farben.aufSurface
                }
                background: Rectangle {
                    color: teil.gewaehlt ? Farben.secondaryContainer : teil.hovered ? Farben.surfaceContainerLow : Farben.karte
                    border.width: teil.visualFocus ? 2 : 1
                    border.color: teil.visualFocus ? Farben.primary : Farben.outline
                    radius: 6
                }
            }
        }
    }
}
