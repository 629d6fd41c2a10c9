import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrel

// A switch row: title, an explaining line under it, the switch at the right.
ItemDelegate {
    id: zeile

    property string titel
    property string symbol
    property bool an: false
    signal umgeschaltet(bool an)

    text: titel
    Accessible.name: titel
    Accessible.role: Accessible.CheckBox
    Accessible.checked: an
    topInset: 0
    bottomInset: 0
    leftPadding: 0
    rightPadding: 0
    onClicked: umgeschaltet(!an)

    // The explaining line under the title.
    property string untertitel

    contentItem: RowLayout {
        spacing: 12
        Symbol {
            visible: zeile.symbol !== ""
            name: zeile.symbol
            farbe: zeile.enabled ? Farben.aufSurfaceVariant : Farben.outline
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: zeile.titel
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.textGross
                color: zeile.enabled ? Farben.aufSurface : Farben.outline
            }
            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: zeile.untertitel
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.hinweis
                color: Farben.aufSurfaceVariant
            }
        }
        Switch {
            checked: zeile.an
            enabled: zeile.enabled
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true
            // The style lifts the handle with a shadow the software renderer cannot draw, and then
            // draws no handle at all: flat, it shows everywhere.
            Component.onCompleted: indicator.Material.elevation = 0
            onClicked: {
                const neu = checked
                checked = Qt.binding(() => zeile.an)
                zeile.umgeschaltet(neu)
            }
        }
    }
}
