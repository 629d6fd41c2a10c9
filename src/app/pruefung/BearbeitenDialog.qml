import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Corrects one read value: shows where it stood on the plate and, once corrected, what was read.
// "Übernehmen" (or Enter) hands the text over even when unchanged: the technician vouches for it.
Dialog {
    id: dialog

    property string key
    property string quelle
    property string gelesen
    property bool korrigiert: false

    signal uebernehmen(string key, string text)

    function oeffne(zeile: var) {
        key = zeile.key
        title = zeile.label
        quelle = zeile.quelle
        gelesen = zeile.gelesen
        korrigiert = zeile.korrigiert
        feld.text = zeile.eingabe
        open()
        feld.forceActiveFocus()
        feld.selectAll()
    }

    function bestaetigen() {
        dialog.uebernehmen(dialog.key, feld.text)
        dialog.close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 560, 560)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // The style's own background is drawn by a shader effect that the software renderer lacks.
    background: Rectangle {
        radius: 20
        color: Farben.surfaceContainerLow
        border.width: 1
        border.color: Farben.outlineVariant
    }

    header: Label {
        text: dialog.title
        elide: Text.ElideRight
        padding: 24
        bottomPadding: 0
        font.pixelSize: Schrift.blattTitel
        font.weight: Font.Medium
        color: Farben.aufSurface
    }

    // Content of the dialog's own content item rather than a replacement of it, so that its ids
    // leave the deferred contentItem alone.
    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Label {
            Layout.fillWidth: true
            visible: dialog.quelle !== ""
            text: "Auf dem Schild beschriftet als: " + dialog.quelle
            wrapMode: Text.Wrap
            font.pixelSize: Schrift.text
            color: Farben.aufSurfaceVariant
        }
        Label {
            Layout.topMargin: 8
            text: "Wert"
            font.pixelSize: Schrift.hinweis
            color: feld.activeFocus ? Farben.primary : Farben.aufSurfaceVariant
        }
        TextField {
            id: feld
            Layout.fillWidth: true
            font.pixelSize: Schrift.wert
            Accessible.name: "Wert"
            onAccepted: dialog.bestaetigen()
        }
        Label {
            Layout.fillWidth: true
            visible: dialog.korrigiert && dialog.gelesen !== ""
            text: "Ursprünglich erkannt: " + dialog.gelesen
            wrapMode: Text.Wrap
            font.pixelSize: Schrift.text
            color: Farben.aufSurfaceVariant
        }
    }

    footer: RowLayout {
        spacing: 8

        Item { Layout.fillWidth: true }
        Button {
            Layout.bottomMargin: 16
            flat: true
            text: "Abbrechen"
            font.pixelSize: Schrift.betont
            font.capitalization: Font.MixedCase
            implicitHeight: 52
            Accessible.name: text
            onClicked: dialog.close()
        }
        FuellKnopf {
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            text: "Übernehmen"
            Accessible.name: text
            onClicked: dialog.bestaetigen()
        }
    }
}
