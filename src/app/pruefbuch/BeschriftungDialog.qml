import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The caption of a sketch or marked photo: one to three lines, printed under the picture.
PruefbuchDialog {
    id: dialog

    property string anlageId
    signal uebernommen(string anlageId, string text)

    function oeffnen(id: string, text: string) {
        anlageId = id
        feld.text = text
        open()
    }

    title: "Bildunterschrift"
    knoepfe: ["Abbrechen", "Übernehmen"]
    onOpened: feld.forceActiveFocus()
    onGewaehlt: knopf => {
        if (knopf === 1)
            dialog.uebernommen(dialog.anlageId, feld.text)
    }

    FontMetrics {
        id: masse
        font: feld.font
    }

    // Content of the dialog's own content item rather than a replacement of it, so that its ids
    // leave the deferred contentItem alone.
    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        ScrollView {
            Layout.fillWidth: true
            // A long line wraps inside the dialog instead of widening it.
            Layout.preferredWidth: 120
            contentWidth: availableWidth
            Layout.preferredHeight: Math.min(3 * masse.lineSpacing, Math.max(masse.lineSpacing, feld.contentHeight))
                                    + feld.topPadding + feld.bottomPadding
            background: Rectangle {
                radius: 6
                color: Farben.karte
                border.width: feld.activeFocus ? 2 : 1
                border.color: feld.activeFocus ? Farben.primary : Farben.outline
            }

            TextArea {
                id: feld
                wrapMode: TextArea.Wrap
                font.pixelSize: Schrift.betont
                leftPadding: 12
                rightPadding: 12
                topPadding: 10
                bottomPadding: 10
                background: null
                placeholderText: "z. B. „Rechte Torsionsfeder gerissen, Sektion 3\""
                Accessible.name: "Bildunterschrift"
            }
        }

        Label {
            Layout.fillWidth: true
            text: "Erscheint im PDF unter der Abbildung."
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.hinweis
            color: Farben.aufSurfaceVariant
        }
    }
}
