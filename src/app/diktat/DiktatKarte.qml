import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Free text, typed or spoken into the system's dictation, that the AI service turns into values
// for the document. The text stays until something from it was applied, so that nothing typed is
// lost to a failed or discarded evaluation.
Pane {
    id: karte

    property string titel
    property string hinweis
    property DiktatAuswertung auswertung

    readonly property bool laeuft: auswertung !== null && auswertung.laeuft
    readonly property bool kannAuswerten: auswertung !== null && !laeuft && eingabe.text.trim() !== ""

    function auswerten() {
        if (karte.kannAuswerten)
            karte.auswertung.auswerten(eingabe.text)
    }

    padding: 16
    background: Rectangle {
        radius: 12
        color: Farben.surfaceContainerHighest
    }

    Connections {
        target: karte.auswertung
        function onFertig(angewendet: bool) {
            if (angewendet)
                eingabe.clear()
        }
    }

    FontMetrics {
        id: masse
        font: eingabe.font
    }

    // Content of the pane's own content item rather than a replacement of it, so that its ids
    // leave the deferred contentItem alone.
    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Symbol {
                name: "record_voice_over"
                farbe: Farben.primary
            }
            Label {
                Layout.fillWidth: true
                text: karte.titel
                wrapMode: Text.Wrap
                font.pixelSize: Schrift.betont
                font.weight: Font.DemiBold
                color: Farben.aufSurface
            }
        }

        Label {
            Layout.fillWidth: true
            visible: karte.hinweis !== ""
            text: karte.hinweis
            wrapMode: Text.Wrap
            font.pixelSize: Schrift.hinweis
            color: Farben.aufSurfaceVariant
        }

        ScrollView {
            id: rolle
            // Between three and eight lines; longer texts scroll inside.
            readonly property real rand: eingabe.topPadding + eingabe.bottomPadding
            Layout.fillWidth: true
            // A long line wraps inside the card instead of widening it.
            Layout.preferredWidth: 120
            contentWidth: availableWidth
            // A box that shows its whole text leaves the wheel to the page around it; otherwise a
            // mouse resting over the card would stop the page dead.
            wheelEnabled: contentHeight > availableHeight + 0.5
            Layout.topMargin: 4
            Layout.preferredHeight: Math.max(3 * masse.lineSpacing + rand,
                                             Math.min(8 * masse.lineSpacing + rand,
                                                      Math.max(eingabe.contentHeight, beispiel.implicitHeight) + rand))
            background: Rectangle {
                radius: 8
                color: Farben.karte
                border.width: eingabe.activeFocus ? 2 : 1
                border.color: eingabe.activeFocus ? Farben.primary : Farben.outline
            }

            TextArea {
                id: eingabe
                wrapMode: TextArea.Wrap
                font.pixelSize: Schrift.textGross
                padding: 12
                topPadding: 10
                bottomPadding: 10
                background: null
                Accessible.name: karte.titel
                Keys.onPressed: ereignis => {
                    if ((ereignis.key === Qt.Key_Return || ereignis.key === Qt.Key_Enter)
                            && (ereignis.modifiers & Qt.ControlModifier)) {
                        karte.auswerten()
                        ereignis.accepted = true
                    }
                }

                // The placeholder of this style cuts a long example off; this one wraps.
                Label {
                    id: beispiel
                    x: eingabe.leftPadding
                    y: eingabe.topPadding
                    width: eingabe.width - eingabe.leftPadding - eingabe.rightPadding
                    visible: eingabe.length === 0 && eingabe.preeditText === ""
                    text: "z. B. „Antrieb Hörmann WA 400, Steuerspannung 24 Volt, 400 Volt Netz. Lichtschranken und Notentriegelung geprüft, Kraftmessung 280 Newton. Feder links nachgespannt.“"
                    wrapMode: Text.Wrap
                    font: eingabe.font
                    color: Farben.outline
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            // The system's own dictation, where it has one to name.
            Label {
                Layout.fillWidth: true
                text: PlattformTexte.diktieren
                wrapMode: Text.Wrap
                font.pixelSize: Schrift.hinweis
                color: Farben.aufSurfaceVariant
            }
            SymbolFuellKnopf {
                symbol: "auto_awesome"
                beschaeftigt: karte.laeuft
                text: karte.laeuft ? "Wird ausgewertet …" : "Auswerten"
                Accessible.name: text
                enabled: karte.kannAuswerten
                onClicked: karte.auswerten()
            }
        }
    }
}
