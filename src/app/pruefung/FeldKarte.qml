pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// One read value under review: status dot, label, marker, the value in large type, the notes of
// the plausibility rules, and for a doubtful value the quick confirmation. A tap edits it.
ItemDelegate {
    id: karte

    required property string key
    required property string label
    required property string status
    required property string marker
    required property string wert
    required property var hinweise

    signal bearbeiten()
    signal bestaetigen()

    function statusFarbe(status: string): color {
        switch (status) {
        case "gruen": return "#2E7D32"
        case "gelb": return "#F9A825"
        case "rot": return Farben.error
        default: return Farben.gesperrt
        }
    }

    padding: 16
    topPadding: 12
    bottomPadding: 12
    topInset: 0
    bottomInset: 0
    text: label
    Accessible.name: label
    onClicked: karte.bearbeiten()

    background: Rectangle {
        radius: 12
        color: karte.down ? Farben.surfaceVariant : karte.hovered ? Farben.surfaceContainer : Farben.karte
        border.width: karte.visualFocus ? 2 : 1
        border.color: karte.visualFocus ? Farben.primary
                    : karte.status === "rot" ? Farben.error : Farben.outlineVariant
    }

    contentItem: ColumnLayout {
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 10
                implicitHeight: 10
                radius: 5
                color: karte.statusFarbe(karte.status)
            }
            Label {
                Layout.fillWidth: true
                text: karte.label
                elide: Text.ElideRight
                font.pixelSize: Schrift.text
                font.weight: Font.Medium
                color: Farben.aufSurfaceVariant
            }
            Label {
                text: karte.marker
                font.pixelSize: Schrift.hinweis
                color: karte.marker === "korrigiert" || karte.marker === "bestätigt" ? Farben.vollstaendig
                                                                                    : Farben.aufSurfaceVariant
            }
        }

        Label {
            Layout.fillWidth: true
            text: karte.wert
            wrapMode: Text.Wrap
            font.pixelSize: Schrift.titel
            color: Farben.aufSurface
        }

        Repeater {
            model: karte.hinweise
            delegate: HinweisZeile {
                required property var modelData
                Layout.fillWidth: true
                text: modelData.text
                blockierend: modelData.blockierend === true
            }
        }

        Button {
            Layout.alignment: Qt.AlignRight
            visible: karte.status === "gelb"
            flat: true
            topInset: 0
            bottomInset: 0
            implicitHeight: 40
            text: "Wert stimmt"
            font.capitalization: Font.MixedCase
            font.pixelSize: Schrift.text
            Accessible.name: text
            onClicked: karte.bestaetigen()

            contentItem: Row {
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check"
                    groesse: 18
                    farbe: Farben.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Wert stimmt"
                    font.pixelSize: Schrift.text
                    font.weight: Font.Medium
                    color: Farben.primary
                }
            }
        }
    }
}
