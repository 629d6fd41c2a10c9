import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The address of the other device typed by hand, bare or as the sharing tab shows it with its
// port. A text that names no address keeps the dialog open with the reason under the field.
Dialograhmen {
    id: dialog

    required property AbgleichSitzung sitzung
    property string fehler

    function oeffnen() {
        feld.text = ""
        fehler = ""
        open()
    }

    function uebernehmen() {
        const grund = dialog.sitzung.adresseUebernehmen(feld.text)
        if (grund !== "") {
            dialog.fehler = grund
            feld.forceActiveFocus()
            return
        }
        dialog.close()
    }

    title: "Adresse eingeben"
    width: Math.min(parent ? parent.width - 48 : 480, 480)
    focus: true
    closePolicy: Popup.CloseOnEscape
    onOpened: feld.forceActiveFocus()

    // Content of the dialog's own content item rather than a replacement of it, so that its ids
    // leave the deferred contentItem alone.
    ColumnLayout {
        anchors.fill: parent
        spacing: 4

        Label {
            Layout.fillWidth: true
            text: "IP-Adresse"
            font.pixelSize: Schrift.klein
            color: feld.activeFocus ? Farben.primary : Farben.aufSurfaceVariant
        }
        TextField {
            id: feld
            Layout.fillWidth: true
            placeholderText: "192.168.178.20"
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            font.pixelSize: Schrift.betont
            selectByMouse: true
            Accessible.name: "IP-Adresse"
            onTextEdited: dialog.fehler = ""
            onAccepted: dialog.uebernehmen()
            background: Rectangle {
                implicitHeight: 48
                radius: 6
                color: Farben.karte
                border.width: feld.activeFocus || dialog.fehler !== "" ? 2 : 1
                border.color: dialog.fehler !== "" ? Farben.error : feld.activeFocus ? Farben.primary : Farben.outline
            }
        }
        Label {
            Layout.fillWidth: true
            text: "Steht auf dem anderen Gerät unter „Freigeben\"."
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.hinweis
            color: Farben.aufSurfaceVariant
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: dialog.fehler !== ""
            text: dialog.fehler
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.hinweis
            color: Farben.error
        }
    }

    footer: Flow {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 16
        topPadding: 0

        FuellKnopf {
            text: "Übernehmen"
            Accessible.name: text
            onClicked: dialog.uebernehmen()
        }
        Button {
            text: "Abbrechen"
            Accessible.name: text
            flat: true
            font.pixelSize: Schrift.betont
            font.capitalization: Font.MixedCase
            implicitHeight: 52
            onClicked: dialog.close()
        }
    }
}
