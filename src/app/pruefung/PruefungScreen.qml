pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The values of one nameplate reading before they reach a document: the photo, every read value
// with its status, the service's notes, and the hand-over with "Ins Prüfbuch". Leaving any other
// way takes nothing over.
Bildschirm {
    id: seite

    property PruefungModel pruefung

    bereit: pruefung !== null && pruefung.fotoBereit && vorschau.status !== Image.Loading

    background: Rectangle { color: Farben.surface }

    header: KopfLeiste {
        titel: "Werte kontrollieren"
    }

    // Back closes an open dialog first; otherwise the screen goes and takes nothing over.
    function zurueck() {
        if (bearbeitenDialog.visible)
            bearbeitenDialog.close()
        else if (fotoDialog.visible)
            fotoDialog.close()
        else
            seite.StackView.view.pop()
    }

    // A hint card with a title above its sentence.
    component TitelHinweis: HinweisKarte {
        id: hinweis
        property string titel
        property string satz
        Label {
            Layout.fillWidth: true
            text: hinweis.titel
            wrapMode: Text.Wrap
            font.pixelSize: Schrift.textGross
            font.weight: Font.DemiBold
            color: hinweis.vordergrund
        }
        Label {
            Layout.fillWidth: true
            text: hinweis.satz
            wrapMode: Text.Wrap
            font.pixelSize: Schrift.text
            color: hinweis.vordergrund
        }
    }

    ScrollView {
        id: rolle
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            id: spalte
            x: (rolle.availableWidth - width) / 2
            width: Math.min(rolle.availableWidth, 760) - 32
            spacing: 12

            Item { implicitHeight: 4 }

            // 1. The photo, cropped to the width; a tap shows it whole.
            AbstractButton {
                id: fotoKnopf
                Layout.fillWidth: true
                implicitHeight: 220
                enabled: vorschau.status === Image.Ready
                text: "Vergrößern"
                Accessible.name: text
                onClicked: fotoDialog.open()

                contentItem: Item {}
                background: null

                // The photo and its chip are the button's own children, not its deferred
                // background, so that they can be named.
                Rectangle {
                    anchors.fill: parent
                    color: Farben.surfaceContainerHighest
                    clip: true

                    Image {
                        id: vorschau
                        anchors.fill: parent
                        source: seite.pruefung ? seite.pruefung.foto : ""
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        autoTransform: true
                        smooth: true
                        sourceSize.width: 1600
                    }

                    ColumnLayout {
                        anchors.centerIn: parent
                        width: parent.width - 32
                        visible: vorschau.status !== Image.Ready && vorschau.status !== Image.Loading
                                 && (seite.pruefung === null || seite.pruefung.fotoBereit)
                        Symbol {
                            Layout.alignment: Qt.AlignHCenter
                            name: "broken_image"
                            groesse: 40
                            farbe: Farben.outline
                        }
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: "Das Foto lässt sich nicht anzeigen."
                            color: Farben.aufSurfaceVariant
                        }
                    }

                    // Rounded corners without a shader effect (the software renderer has none):
                    // a frame in the page's colour whose inner edge is the rounded outline.
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -16
                        radius: 12 + 16
                        color: "transparent"
                        border.width: 16
                        border.color: Farben.surface
                    }

                    Rectangle {
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 12
                        visible: fotoKnopf.enabled
                        width: chip.implicitWidth + 24
                        height: 32
                        radius: 16
                        color: fotoKnopf.down ? Farben.inverseSurface : Qt.rgba(0.21, 0.19, 0.15, 0.85)
                        border.width: fotoKnopf.visualFocus ? 2 : 0
                        border.color: Farben.inversePrimary

                        Row {
                            id: chip
                            anchors.centerIn: parent
                            spacing: 6
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "zoom_in"
                                groesse: 18
                                farbe: Farben.aufInverseSurface
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Vergrößern"
                                font.pixelSize: Schrift.text
                                color: Farben.aufInverseSurface
                            }
                        }
                    }
                }
            }

            // 2. The service's verdict on the photo.
            TitelHinweis {
                visible: seite.pruefung !== null && seite.pruefung.bildqualitaetMangelhaft
                symbol: "photo_camera"
                titel: "Bildqualität"
                satz: seite.pruefung ? seite.pruefung.bildqualitaetHinweis : ""
            }

            // 3. Values that contradict a rule must not reach the document as they are.
            TitelHinweis {
                visible: seite.pruefung !== null && seite.pruefung.widerspruch
                symbol: "error"
                titel: "Widersprüchliche Werte"
                satz: "Mindestens ein Feld widerspricht einer Prüfregel. Bitte korrigieren, diese Werte dürfen so nicht ins Prüfbuch."
                hintergrund: Farben.errorContainer
                vordergrund: Farben.aufErrorContainer
            }

            // 4. Summary.
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: 8
                Symbol {
                    name: "checklist"
                    farbe: Farben.aufSurfaceVariant
                }
                Label {
                    Layout.fillWidth: true
                    text: seite.pruefung ? seite.pruefung.zusammenfassung : ""
                    wrapMode: Text.Wrap
                    font.pixelSize: Schrift.textGross
                    color: Farben.aufSurfaceVariant
                }
            }

            // 5. One card per read value.
            Repeater {
                model: seite.pruefung
                delegate: FeldKarte {
                    id: feldKarte
                    required property string quelle
                    required property string gelesen
                    required property string eingabe
                    required property bool korrigiert
                    Layout.fillWidth: true
                    onBearbeiten: bearbeitenDialog.oeffne(feldKarte)
                    onBestaetigen: seite.pruefung.bestaetigen(feldKarte.key)
                }
            }

            // 6. What the plate showed beyond the known fields; it travels with the master data.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: seite.pruefung !== null && seite.pruefung.nichtZugeordnet.length > 0
                spacing: 4

                Label {
                    Layout.fillWidth: true
                    text: "Gelesen, aber keinem Prüfbuch-Feld zugeordnet"
                    wrapMode: Text.Wrap
                    font.pixelSize: Schrift.betont
                    font.weight: Font.DemiBold
                    color: Farben.aufSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: "Wird in den Anlagenstammdaten mitgeführt, damit nichts verloren geht."
                    wrapMode: Text.Wrap
                    font.pixelSize: Schrift.text
                    color: Farben.aufSurfaceVariant
                }
                Repeater {
                    model: seite.pruefung ? seite.pruefung.nichtZugeordnet : []
                    delegate: RowLayout {
                        id: wertZeile
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        spacing: 12
                        Symbol {
                            Layout.alignment: Qt.AlignTop
                            name: "label"
                            groesse: 20
                            farbe: Farben.outline
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                Layout.fillWidth: true
                                text: wertZeile.modelData.label
                                wrapMode: Text.Wrap
                                font.pixelSize: Schrift.klein
                                color: Farben.aufSurfaceVariant
                            }
                            Label {
                                Layout.fillWidth: true
                                text: wertZeile.modelData.wert
                                wrapMode: Text.Wrap
                                font.pixelSize: Schrift.textGross
                                color: Farben.aufSurface
                            }
                        }
                    }
                }
            }

            // 7. For the curious: what the reading cost and how long it took.
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: technik.implicitHeight
                radius: 12
                color: Farben.surfaceContainerLow
                border.width: 1
                border.color: Farben.outlineVariant

                ColumnLayout {
                    id: technik
                    property bool aufgeklappt: false
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 0

                    ItemDelegate {
                        Layout.fillWidth: true
                        text: "Technische Angaben"
                        Accessible.name: text
                        topInset: 0
                        bottomInset: 0
                        onClicked: technik.aufgeklappt = !technik.aufgeklappt
                        background: Item {}
                        contentItem: RowLayout {
                            spacing: 8
                            Label {
                                Layout.fillWidth: true
                                text: "Technische Angaben"
                                font.pixelSize: Schrift.textGross
                                font.weight: Font.Medium
                                color: Farben.aufSurface
                            }
                            Symbol {
                                name: technik.aufgeklappt ? "expand_less" : "expand_more"
                                farbe: Farben.aufSurfaceVariant
                            }
                        }
                    }

                    GridLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        Layout.bottomMargin: 16
                        visible: technik.aufgeklappt
                        columns: 2
                        columnSpacing: 16
                        rowSpacing: 6

                        Repeater {
                            model: seite.pruefung ? seite.pruefung.technischeAngaben : []
                            delegate: Label {
                                required property var modelData
                                required property int index
                                text: modelData.label
                                font.pixelSize: Schrift.text
                                color: Farben.aufSurfaceVariant
                                Layout.row: index
                                Layout.column: 0
                                Layout.alignment: Qt.AlignTop
                            }
                        }
                        Repeater {
                            model: seite.pruefung ? seite.pruefung.technischeAngaben : []
                            delegate: Label {
                                required property var modelData
                                required property int index
                                text: modelData.wert
                                font.pixelSize: Schrift.text
                                color: Farben.aufSurface
                                wrapMode: Text.WrapAnywhere
                                Layout.row: index
                                Layout.column: 1
                                Layout.fillWidth: true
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
            readonly property bool schmal: width < 440
            anchors.centerIn: parent
            width: Math.min(parent.width, 760) - 32
            spacing: 12

            Item { Layout.fillWidth: true; visible: !leiste.schmal }
            RahmenKnopf {
                Layout.fillWidth: leiste.schmal
                visible: seite.pruefung !== null && seite.pruefung.offen > 0
                readonly property int anzahl: seite.pruefung ? seite.pruefung.offen : 0
                text: anzahl === 1 ? "1 bestätigen" : "Alle " + anzahl + " bestätigen"
                Accessible.name: text
                onClicked: seite.pruefung.alleBestaetigen()
            }
            SymbolFuellKnopf {
                Layout.fillWidth: leiste.schmal
                symbol: "check"
                text: "Ins Prüfbuch"
                Accessible.name: text
                enabled: seite.pruefung !== null && seite.pruefung.uebernahmeMoeglich
                onClicked: seite.fertig(true)
            }
        }
    }

    BearbeitenDialog {
        id: bearbeitenDialog
        onUebernehmen: (key, text) => seite.pruefung.korrigieren(key, text)
    }

    FotoDialog {
        id: fotoDialog
        quelle: seite.pruefung ? seite.pruefung.foto : ""
    }
}
