pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// What a dictation would change, grouped by what happens to the document. The technician unticks
// what is wrong and applies the rest, or discards it all.
Bildschirm {
    id: seite

    property DiktatVorschlaegeModel vorschlaege
    property string hinweis

    readonly property int ausgewaehlt: vorschlaege ? vorschlaege.anzahlAusgewaehlt : 0

    readonly property var gruppen: [
        { art: "eintragen", symbol: "edit_note", titel: "Wird eingetragen",
          erklaerung: "Diese Felder sind noch leer und werden ausgefüllt." },
        { art: "ueberschreiben", symbol: "find_replace", titel: "Ersetzt vorhandene Angaben",
          erklaerung: "Hier steht schon etwas. Nur übernehmen, wenn der neue Wert stimmt." },
        { art: "haken", symbol: "task_alt", titel: "Wird abgehakt",
          erklaerung: "Prüfpunkte, die laut Text erledigt sind." },
        { art: "zusatz", symbol: "post_add", titel: "Ins Zusatzdatenblatt",
          erklaerung: "Kein eigenes Feld im Formular. Die Angaben bleiben erhalten und können als Zusatzseite ins PDF." }
    ]

    background: Rectangle { color: Farben.surface }

    header: KopfLeiste {
        titel: "Erkannte Angaben"
    }

    ScrollView {
        id: rolle
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            x: (rolle.availableWidth - width) / 2
            width: Math.min(rolle.availableWidth, 760) - 32
            spacing: 12

            Item { implicitHeight: 4 }

            HinweisKarte {
                visible: seite.hinweis !== ""
                symbol: "info"
                text: seite.hinweis
                hintergrund: Farben.primaryContainer
                vordergrund: Farben.aufPrimaryContainer
            }

            Repeater {
                model: seite.gruppen
                delegate: Rectangle {
                    id: gruppe
                    required property var modelData
                    readonly property int anzahl: seite.vorschlaege ? seite.vorschlaege.anzahl(modelData.art) : 0

                    Layout.fillWidth: true
                    visible: anzahl > 0
                    implicitHeight: inhalt.implicitHeight + 24
                    radius: 12
                    color: Farben.karte
                    border.width: 1
                    border.color: Farben.outlineVariant

                    ColumnLayout {
                        id: inhalt
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 12
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        spacing: 2

                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            spacing: 12
                            Symbol {
                                name: gruppe.modelData.symbol
                                farbe: Farben.primary
                            }
                            Label {
                                Layout.fillWidth: true
                                text: gruppe.modelData.titel + " (" + gruppe.anzahl + ")"
                                wrapMode: Text.Wrap
                                font.pixelSize: Schrift.betont
                                font.weight: Font.DemiBold
                                color: Farben.aufSurface
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            Layout.bottomMargin: 4
                            text: gruppe.modelData.erklaerung
                            wrapMode: Text.Wrap
                            font.pixelSize: Schrift.hinweis
                            color: Farben.aufSurfaceVariant
                        }

                        Repeater {
                            model: seite.vorschlaege
                            delegate: CheckBox {
                                id: zeile
                                required property int index
                                required property string art
                                required property string label
                                required property string untertitel
                                required property bool ausgewaehlt

                                Layout.fillWidth: true
                                visible: art === gruppe.modelData.art
                                checked: ausgewaehlt
                                text: label
                                Accessible.name: label
                                leftPadding: 0
                                topPadding: 4
                                bottomPadding: 4
                                // The list decides: the box shows the flag it is handed back.
                                onClicked: {
                                    const neu = zeile.checkState === Qt.Checked
                                    zeile.checked = Qt.binding(() => zeile.ausgewaehlt)
                                    seite.vorschlaege.setzeAusgewaehlt(zeile.index, neu)
                                }

                                contentItem: ColumnLayout {
                                    spacing: 0
                                    Label {
                                        Layout.fillWidth: true
                                        leftPadding: zeile.indicator.width + zeile.spacing
                                        text: zeile.label
                                        wrapMode: Text.Wrap
                                        font.pixelSize: Schrift.textGross
                                        color: Farben.aufSurface
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        leftPadding: zeile.indicator.width + zeile.spacing
                                        text: zeile.untertitel
                                        wrapMode: Text.Wrap
                                        font.pixelSize: Schrift.hinweis
                                        color: Farben.aufSurfaceVariant
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Item { implicitHeight: 16 }
        }
    }

    footer: Rectangle {
        implicitHeight: leiste.implicitHeight + 24
        color: Farben.surfaceContainer

        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 1
            color: Farben.outlineVariant
        }

        RowLayout {
            id: leiste
            anchors.centerIn: parent
            width: Math.min(parent.width, 760) - 32
            spacing: 12

            Button {
                flat: true
                text: "Verwerfen"
                font.pixelSize: Schrift.betont
                font.capitalization: Font.MixedCase
                implicitHeight: 52
                Accessible.name: text
                onClicked: seite.fertig(false)
            }
            Item { Layout.fillWidth: true }
            SymbolFuellKnopf {
                symbol: "check"
                text: seite.ausgewaehlt + (seite.ausgewaehlt === 1 ? " Angabe übernehmen" : " Angaben übernehmen")
                Accessible.name: text
                enabled: seite.ausgewaehlt > 0
                onClicked: seite.fertig(true)
            }
        }
    }
}
