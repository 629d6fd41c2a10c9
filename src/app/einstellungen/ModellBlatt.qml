pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Which model reads the nameplates: one choice per model, the current one marked; a choice closes
// the sheet. An identifier from elsewhere marks none.
Blatt {
    id: blatt

    property var modelle: []
    property string aktuell
    signal gewaehlt(string modell)

    titel: "KI-Modell für das Auslesen"
    onOpened: if (wahl.count > 0) wahl.itemAt(0).forceActiveFocus()

    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.bottomMargin: 8
        text: "Gilt ab der nächsten Auswertung und wandert beim Geräteabgleich mit."
        wrapMode: Text.WordWrap
        font.pixelSize: Schrift.text
        color: Farben.aufSurfaceVariant
    }

    Repeater {
        id: wahl
        model: blatt.modelle

        delegate: ItemDelegate {
            id: zeile

            required property var modelData
            required property int index
            readonly property bool gewaehlt: modelData.id === blatt.aktuell

            Layout.fillWidth: true
            text: modelData.titel
            Accessible.name: modelData.titel
            Accessible.description: modelData.beschreibung
            Accessible.role: Accessible.RadioButton
            Accessible.checkable: true
            Accessible.checked: gewaehlt
            focusPolicy: Qt.StrongFocus
            leftPadding: 24
            rightPadding: 24
            topPadding: 12
            bottomPadding: 12
            onClicked: {
                blatt.close()
                blatt.gewaehlt(zeile.modelData.id)
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Keys.onDownPressed: if (zeile.index + 1 < wahl.count) wahl.itemAt(zeile.index + 1).forceActiveFocus(Qt.TabFocusReason)
            Keys.onUpPressed: if (zeile.index > 0) wahl.itemAt(zeile.index - 1).forceActiveFocus(Qt.TabFocusReason)

            background: Rectangle {
                color: zeile.down ? Farben.surfaceVariant : zeile.hovered ? Farben.surfaceContainer : "transparent"
                border.width: zeile.visualFocus ? 2 : 0
                border.color: Farben.primary
            }

            contentItem: RowLayout {
                spacing: 16

                Symbol {
                    Layout.alignment: Qt.AlignTop
                    name: zeile.gewaehlt ? "radio_button_checked" : "radio_button_unchecked"
                    farbe: zeile.gewaehlt ? Farben.primary : Farben.aufSurfaceVariant
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: zeile.modelData.titel
                        wrapMode: Text.WordWrap
                        font.pixelSize: Schrift.betont
                        font.weight: Font.DemiBold
                        color: Farben.aufSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        text: zeile.modelData.beschreibung
                        wrapMode: Text.WordWrap
                        font.pixelSize: Schrift.text
                        color: Farben.aufSurfaceVariant
                    }
                }
            }
        }
    }
}
