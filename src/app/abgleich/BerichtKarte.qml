pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The outcome of the last run: its summary in the error look when the run stopped early or did
// not start, otherwise in the success look; below it every entry the run skipped, and after
// transfers a word on why deletions never travel.
Rectangle {
    id: karte

    // {zusammenfassung, fehler, gesamt, hinweise}
    property var bericht: ({})
    readonly property bool fehler: bericht.fehler === true

    Layout.fillWidth: true
    Layout.topMargin: 24
    implicitHeight: spalte.implicitHeight + 32
    radius: 12
    color: fehler ? Farben.errorContainer : Farben.primaryContainer

    RowLayout {
        id: spalte
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 16
        spacing: 12

        Symbol {
            Layout.alignment: Qt.AlignTop
            name: karte.fehler ? "error" : "check_circle"
            farbe: karte.fehler ? Farben.error : Farben.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                Layout.fillWidth: true
                text: karte.bericht.zusammenfassung ?? ""
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.wert
                font.weight: Font.DemiBold
                color: karte.fehler ? Farben.aufErrorContainer : Farben.aufPrimaryContainer
            }
            Repeater {
                model: karte.bericht.hinweise ?? []
                Label {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    wrapMode: Text.WordWrap
                    font.pixelSize: Schrift.text
                    color: karte.fehler ? Farben.aufErrorContainer : Farben.aufPrimaryContainer
                }
            }
            Label {
                Layout.fillWidth: true
                visible: (karte.bericht.gesamt ?? 0) > 0
                text: "Gelöschte Dateien werden bewusst nicht übertragen. Was auf einem Gerät entfernt wurde, bleibt auf dem anderen bestehen, so lässt sich ein versehentlich gelöschtes Prüfbuch zurückholen."
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.hinweis
                color: karte.fehler ? Farben.aufErrorContainer : Farben.aufPrimaryContainer
            }
        }
    }
}
