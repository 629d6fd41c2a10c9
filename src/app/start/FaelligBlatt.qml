pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The doors due within four weeks, under a heading per operator and site, each with its due date
// and last inspection. A door opens its newest document; its button starts the next inspection.
Blatt {
    id: blatt

    // The rows of DokumenteModel.faelligZeilen.
    property var zeilen: []

    signal oeffnen(string id)
    signal folgepruefung(string id)

    titel: "Fällige Prüfungen"
    onOpened: liste.forceActiveFocus()

    ListView {
        id: liste
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, blatt.parent ? blatt.parent.height * 0.7 : 560)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        activeFocusOnTab: false
        ScrollBar.vertical: ScrollBar {}
        model: blatt.zeilen

        delegate: ColumnLayout {
            id: zeile

            required property var modelData
            readonly property bool gruppe: modelData.art === "gruppe"

            width: ListView.view.width
            spacing: 0

            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 16
                Layout.bottomMargin: 4
                visible: zeile.gruppe
                text: zeile.modelData.titel
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.text
                font.weight: Font.DemiBold
                color: Farben.primary
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 24
                visible: !zeile.gruppe
                spacing: 12

                ItemDelegate {
                    id: tor
                    Layout.fillWidth: true
                    text: zeile.modelData.titel ?? ""
                    Accessible.name: text
                    Accessible.description: zeile.modelData.zeile ?? ""
                    focusPolicy: Qt.StrongFocus
                    leftPadding: 12
                    onClicked: {
                        blatt.close()
                        blatt.oeffnen(zeile.modelData.id)
                    }
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()

                    background: Rectangle {
                        radius: 8
                        color: tor.down ? Farben.surfaceVariant : tor.hovered ? Farben.surfaceContainer : "transparent"
                        border.width: tor.visualFocus ? 2 : 0
                        border.color: Farben.primary
                    }

                    contentItem: ColumnLayout {
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: tor.text
                            wrapMode: Text.WordWrap
                            font.pixelSize: Schrift.betont
                            color: Farben.aufSurface
                        }
                        Label {
                            Layout.fillWidth: true
                            text: zeile.modelData.zeile ?? ""
                            wrapMode: Text.WordWrap
                            font.pixelSize: Schrift.text
                            color: zeile.modelData.ueberfaellig ? Farben.error : Farben.aufSurfaceVariant
                        }
                    }
                }

                RahmenKnopf {
                    text: "Folgeprüfung anlegen"
                    Accessible.name: text
                    onClicked: {
                        blatt.close()
                        blatt.folgepruefung(zeile.modelData.id)
                    }
                }
            }
        }
    }
}
