pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The sheet that asks which form a new document gets. Closing it without a choice (Escape, a tap
// beside it) creates nothing.
Blatt {
    id: blatt

    // Name, title and description of each form.
    property var formulare: []

    signal gewaehlt(string name)

    titel: "Welches Formular soll ausgefüllt werden?"
    onOpened: if (zeilen.count > 0) zeilen.itemAt(0).forceActiveFocus()

    // The choices, set a little apart from the heading.
    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 4

        Repeater {
            id: zeilen
            model: blatt.formulare

            delegate: ItemDelegate {
                id: zeile

                required property var modelData
                required property int index

                Layout.fillWidth: true
                text: modelData.titel
                Accessible.name: modelData.titel
                Accessible.description: modelData.beschreibung
                focusPolicy: Qt.StrongFocus
                leftPadding: 24
                rightPadding: 24
                topPadding: 12
                bottomPadding: 12
                onClicked: {
                    blatt.close()
                    blatt.gewaehlt(zeile.modelData.name)
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onDownPressed: if (zeile.index + 1 < zeilen.count) zeilen.itemAt(zeile.index + 1).forceActiveFocus(Qt.TabFocusReason)
                Keys.onUpPressed: if (zeile.index > 0) zeilen.itemAt(zeile.index - 1).forceActiveFocus(Qt.TabFocusReason)

                background: Rectangle {
                    color: zeile.down ? Farben.surfaceVariant : zeile.hovered ? Farben.surfaceContainer : "transparent"
                    border.width: zeile.visualFocus ? 2 : 0
                    border.color: Farben.primary
                }

                contentItem: RowLayout {
                    spacing: 16

                    Symbol {
                        Layout.alignment: Qt.AlignVCenter
                        name: zeile.modelData.name === "pruefbuch" ? "menu_book" : "description"
                        farbe: Farben.primary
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
}
