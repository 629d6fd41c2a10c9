pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Under a document's title: how many earlier inspections of the same door there are, opening the
// list of them; each opens over this screen. Hidden when the door has none.
AbstractButton {
    id: karte

    required property DokumentBearbeitung bearbeitung
    // The list is sliding in or out.
    readonly property bool bewegt: liste.bewegt

    Layout.fillWidth: true
    visible: bearbeitung.fruehereText !== ""
    text: bearbeitung.fruehereText
    Accessible.name: text
    focusPolicy: Qt.StrongFocus
    padding: 12
    onClicked: liste.open()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 10
        color: karte.down ? Farben.surfaceVariant : karte.hovered ? Farben.surfaceContainer : Farben.surfaceContainerLow
        border.width: karte.visualFocus ? 2 : 1
        border.color: karte.visualFocus ? Farben.primary : Farben.outlineVariant
    }

    contentItem: RowLayout {
        spacing: 12
        Symbol {
            name: "history"
            farbe: Farben.primary
        }
        Label {
            Layout.fillWidth: true
            text: karte.text
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.betont
            color: Farben.aufSurface
        }
        Symbol {
            name: "chevron_right"
            farbe: Farben.aufSurfaceVariant
        }
    }

    Blatt {
        id: liste
        titel: "Frühere Prüfungen dieses Tors"
        onOpened: if (zeilen.count > 0) zeilen.itemAt(0).forceActiveFocus()

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 4

            Repeater {
                id: zeilen
                model: karte.bearbeitung.fruehere

                delegate: ItemDelegate {
                    id: zeile

                    required property var modelData
                    required property int index

                    Layout.fillWidth: true
                    text: modelData.titel
                    Accessible.name: modelData.titel
                    Accessible.description: modelData.zeile
                    focusPolicy: Qt.StrongFocus
                    leftPadding: 24
                    rightPadding: 24
                    onClicked: {
                        liste.close()
                        karte.bearbeitung.frueheresOeffnen(zeile.modelData.id)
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

                    contentItem: ColumnLayout {
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: zeile.modelData.titel
                            wrapMode: Text.WordWrap
                            font.pixelSize: Schrift.betont
                            color: Farben.aufSurface
                        }
                        Label {
                            Layout.fillWidth: true
                            text: zeile.modelData.zeile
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
