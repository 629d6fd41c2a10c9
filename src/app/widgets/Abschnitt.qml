import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A card with a heading that opens and closes the rows below it. `offen` decides only how it
// starts; afterwards the user opens and closes it freely.
Rectangle {
    id: abschnitt

    property string titel
    property string untertitel
    property string hinweis
    property bool offen: false
    property bool aufgeklappt: offen
    default property alias kinder: inhalt.data

    Layout.fillWidth: true
    implicitHeight: spalte.implicitHeight
    radius: 12
    color: Farben.karte
    border.width: 1
    border.color: Farben.outlineVariant

    ColumnLayout {
        id: spalte
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        ItemDelegate {
            id: kopf
            Layout.fillWidth: true
            topInset: 0
            bottomInset: 0
            padding: 16
            // A click takes the focus, so that what opens below stays below the pointer; Tab stops
            // here too, so that the keyboard can open a closed section.
            focusPolicy: Qt.StrongFocus
            Accessible.name: abschnitt.titel
            Accessible.role: Accessible.Button
            onClicked: abschnitt.aufgeklappt = !abschnitt.aufgeklappt
            background: Rectangle {
                radius: 12
                color: kopf.down ? Farben.surfaceVariant : kopf.hovered ? Farben.surfaceContainerLow : "transparent"
                border.width: kopf.visualFocus ? 2 : 0
                border.color: Farben.primary
            }
            contentItem: RowLayout {
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: abschnitt.titel
                        wrapMode: Text.WordWrap
                        font.pixelSize: Schrift.gruppe
                        font.weight: Font.DemiBold
                        color: Farben.aufSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: abschnitt.untertitel !== ""
                        text: abschnitt.untertitel
                        wrapMode: Text.WordWrap
                        font.pixelSize: Schrift.hinweis
                        color: Farben.aufSurfaceVariant
                    }
                }
                Symbol {
                    name: abschnitt.aufgeklappt ? "expand_less" : "expand_more"
                    farbe: Farben.aufSurfaceVariant
                }
            }
        }

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            visible: abschnitt.aufgeklappt && abschnitt.hinweis !== ""
            text: abschnitt.hinweis
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.hinweis
            color: Farben.aufSurfaceVariant
        }

        ColumnLayout {
            id: inhalt
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            visible: abschnitt.aufgeklappt
            spacing: 10
        }
    }
}
