pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The sheet from the bottom edge that asks which form a new document gets. Closing it without a
// choice (Escape, a tap beside it) creates nothing.
Popup {
    id: blatt

    // Name, title and description of each form.
    property var formulare: []

    signal gewaehlt(string name)

    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, 640) : 640
    x: parent ? (parent.width - width) / 2 : 0
    // Slides in from below. Only what it draws moves: a popup that leaves the window is squeezed
    // to fit, so its own position stays put.
    property real versatz: 0
    y: parent ? parent.height - implicitHeight : 0
    modal: true
    focus: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    topPadding: 12
    bottomPadding: 24

    onOpened: if (zeilen.count > 0) zeilen.itemAt(0).forceActiveFocus()

    enter: Transition {
        NumberAnimation { property: "versatz"; from: blatt.height; to: 0; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "versatz"; from: 0; to: blatt.height; duration: 150; easing.type: Easing.InCubic }
    }

    background: Rectangle {
        transform: Translate { y: blatt.versatz }
        radius: 28
        color: Farben.surfaceContainerLow

        // Round only at the top: the sheet stands on the window's lower edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: ColumnLayout {
        transform: Translate { y: blatt.versatz }
        spacing: 4

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 12
            implicitWidth: 32
            implicitHeight: 4
            radius: 2
            color: Farben.outline
        }

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 8
            text: "Welches Formular soll ausgefüllt werden?"
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.blattTitel
            color: Farben.aufSurface
        }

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
