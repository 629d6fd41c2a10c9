pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Draws a sketch on graph paper, or marks things on a photo, and returns the picture as PNG.
Bildschirm {
    id: seite

    // Encoded image bytes of the photo to mark; nothing (or empty) for a sketch.
    property var foto
    readonly property bool mitFoto: !!seite.foto && (seite.foto.byteLength ?? 0) > 0
    bereit: leinwand.bereit


    // In the order of the canvas's tools.
    readonly property var werkzeuge: [
        { tipp: "Freihand", symbol: "gesture" },
        { tipp: "Pfeil", symbol: "north_east" },
        { tipp: "Rechteck", symbol: "crop_square" },
        { tipp: "Kreis", symbol: "radio_button_unchecked" },
        { tipp: "Text", symbol: "title" }
    ]
    readonly property int textWerkzeug: 4
    readonly property var farben: [
        { farbe: "#D32F2F", name: "Farbe Rot" },
        { farbe: "#1565C0", name: "Farbe Blau" },
        { farbe: "#2E7D32", name: "Farbe Grün" },
        { farbe: "#F57C00", name: "Farbe Orange" },
        { farbe: "#212121", name: "Farbe Schwarz" }
    ]

    background: Rectangle { color: Farben.surface }

    header: KopfLeiste {
        titel: seite.mitFoto ? "Foto markieren" : "Skizze zeichnen"

        SymbolKnopf {
            symbol: "undo"
            tipp: "Letztes Element zurück"
            farbe: Farben.aufPrimaryContainer
            enabled: leinwand.anzahl > 0
            onClicked: leinwand.zuruecknehmen()
        }
        SymbolKnopf {
            symbol: "clear"
            tipp: "Alles löschen"
            farbe: Farben.aufPrimaryContainer
            enabled: leinwand.anzahl > 0
            onClicked: leinwand.leeren()
        }
    }

    Shortcut {
        // The linter of Qt 6.4 does not know StandardKey; the shortcut works.
        sequences: [StandardKey.Undo] // qmllint disable unqualified
        enabled: seite.StackView.status === StackView.Active && leinwand.anzahl > 0
        onActivated: leinwand.zuruecknehmen()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: flaeche
            Layout.fillWidth: true
            Layout.fillHeight: true

            readonly property real rand: 8
            readonly property real platzBreite: Math.max(0, width - 2 * rand)
            readonly property real platzHoehe: Math.max(0, height - 2 * rand)

            Leinwand {
                id: leinwand
                anchors.centerIn: parent
                visible: leinwand.bereit
                width: Math.min(flaeche.platzBreite, flaeche.platzHoehe * leinwand.seitenverhaeltnis)
                height: width / leinwand.seitenverhaeltnis
                foto: seite.mitFoto ? seite.foto : new ArrayBuffer(0)
                Accessible.role: Accessible.Canvas
                Accessible.name: "Zeichenfläche"
                onExportiert: png => seite.fertig(png)
                onFehler: meldung => Navigation.melden(meldung)
            }

            // Always running, shown only while needed (see the preview's progress circle).
            BusyIndicator {
                anchors.centerIn: parent
                running: true
                visible: !leinwand.bereit || leinwand.exportLaeuft
            }
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: werkzeugSpalte.implicitHeight

            ColumnLayout {
                id: werkzeugSpalte
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width - 32, 760)
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Repeater {
                        model: seite.werkzeuge

                        delegate: Item {
                            id: werkzeugPlatz
                            required property var modelData
                            required property int index
                            readonly property bool aktiv: leinwand.werkzeug === index

                            Layout.fillWidth: true
                            implicitHeight: 52

                            Rectangle {
                                anchors.centerIn: parent
                                width: 64
                                height: 40
                                radius: 20
                                color: werkzeugPlatz.aktiv ? Farben.primaryContainer : "transparent"
                            }
                            SymbolKnopf {
                                anchors.centerIn: parent
                                symbol: werkzeugPlatz.modelData.symbol
                                tipp: werkzeugPlatz.modelData.tipp
                                farbe: werkzeugPlatz.aktiv ? Farben.aufPrimaryContainer : Farben.aufSurfaceVariant
                                checked: werkzeugPlatz.aktiv
                                onClicked: leinwand.werkzeug = werkzeugPlatz.index
                            }
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16

                    Row {
                        spacing: 8

                        Repeater {
                            model: seite.farben

                            delegate: AbstractButton {
                                id: chip
                                required property var modelData
                                readonly property bool aktiv: Qt.colorEqual(leinwand.farbe, modelData.farbe)

                                width: 30
                                height: 30
                                Accessible.role: Accessible.Button
                                Accessible.name: modelData.name
                                ToolTip.visible: hovered
                                ToolTip.text: modelData.name
                                ToolTip.delay: 500
                                onClicked: leinwand.farbe = modelData.farbe

                                background: Rectangle {
                                    radius: width / 2
                                    color: chip.modelData.farbe
                                    border.width: chip.aktiv ? 3 : chip.visualFocus ? 2 : 0
                                    border.color: chip.aktiv ? Farben.aufSurface : Farben.primary
                                }
                            }
                        }
                    }

                    Label {
                        id: breitenText
                        text: (leinwand.werkzeug === seite.textWerkzeug ? "Textgröße " : "Strichstärke ")
                              + Math.round(leinwand.breite)
                        color: Farben.aufSurfaceVariant
                        font.pixelSize: Schrift.text
                    }

                    Slider {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 80
                        from: 2
                        to: 14
                        stepSize: 1
                        snapMode: Slider.SnapAlways
                        value: leinwand.breite
                        Accessible.name: breitenText.text
                        onMoved: leinwand.breite = value
                    }
                }
            }
        }

        UebernehmenKnopf {
            Layout.fillWidth: true
            Layout.maximumWidth: 760
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 16
            enabled: leinwand.bereit && !leinwand.exportLaeuft
            onClicked: leinwand.exportieren()
        }
    }
}
