pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Where the logbook's values land on the form: every field of a page is a small marker on the
// page's image, dragged with mouse or finger, nudged with the arrow buttons or keys, and sized in
// the panel of the selected field. Changes count at once for the logbook PDF; "Speichern" keeps
// them beyond this run.
Bildschirm {
    id: schirm

    bereit: (bild.geladen || bild.fehlt) && !editor.arbeitet
    // Width : height of an A4 page.
    readonly property real verhaeltnis: 0.7070757462376319
    readonly property real rand: 8
    readonly property real tafelBreite: 380
    // The panel stands beside the page where there is room for it, else below it; decided on the
    // whole height, so that placing the panel never changes the decision.
    readonly property real hoeheGesamt: bereich.height + platzUnten.height
    readonly property real breiteOhneTafel: Math.min(bereich.width - 2 * rand, (hoeheGesamt - 2 * rand) * verhaeltnis)
    readonly property bool tafelDaneben: (bereich.width - breiteOhneTafel) / 2 >= tafelBreite + 2 * rand
    readonly property bool tafelOffen: editor.ausgewaehlt !== "" && bild.geladen

    function zurueck() { editor.verlassen() }
    function speichernAktion() { editor.speichern() }

    background: Rectangle { color: Farben.surface }

    // The arrow keys nudge the selected field by the panel's step, wherever the keyboard is on
    // this screen, unless the focused control uses them itself (the sliders, the page choice).
    Keys.onPressed: ereignis => {
        if (editor.ausgewaehlt === "")
            return
        switch (ereignis.key) {
        case Qt.Key_Left: editor.schieben(-1, 0); break
        case Qt.Key_Right: editor.schieben(1, 0); break
        case Qt.Key_Up: editor.schieben(0, -1); break
        case Qt.Key_Down: editor.schieben(0, 1); break
        default: return
        }
        ereignis.accepted = true
    }

    PositionenEditorModel {
        id: editor
    }

    Connections {
        target: editor
        function onSchliessen() { schirm.StackView.view.pop() }
        function onGespeichert() { meldung.zeige("Positionen gespeichert.", editor.meldungsDauer) }
    }

    header: KopfLeiste {
        titel: "Feldpositionen"

        SymbolKnopf {
            symbol: "restart_alt"
            tipp: "Alles zurücksetzen"
            farbe: Farben.aufPrimaryContainer
            enabled: !editor.arbeitet
            onClicked: editor.allesZuruecksetzen()
        }
        SymbolKnopf {
            symbol: "save"
            tipp: "Speichern"
            farbe: Farben.aufPrimaryContainer
            punkt: editor.geaendert
            enabled: !editor.arbeitet
            onClicked: editor.speichern()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SeitenLeiste {
            Layout.fillWidth: true
            modell: editor
        }

        Trenner {
            Layout.topMargin: 0
            Layout.bottomMargin: 0
        }

        FocusScope {
            id: bereich
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: true

            Item {
                id: blatt
                anchors.centerIn: parent
                width: Math.max(0, Math.min(bereich.width - 2 * schirm.rand, (bereich.height - 2 * schirm.rand) * schirm.verhaeltnis))
                height: width / schirm.verhaeltnis

                FormularSeitenBild {
                    id: bild
                    anchors.fill: parent
                    seite: editor.seite
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Formularseite"
                    onFehler: meldung => Navigation.melden(meldung)
                }

                Rectangle {
                    visible: bild.geladen
                    anchors.fill: parent
                    color: "transparent"
                    border.width: 1
                    border.color: Farben.outlineVariant
                }

                Item {
                    anchors.fill: parent
                    visible: bild.geladen

                    Repeater {
                        model: editor.senkrecht.length
                        delegate: Hilfslinie {
                            waagerecht: false
                            modell: editor
                            seitenBreite: blatt.width
                            seitenHoehe: blatt.height
                        }
                    }
                    Repeater {
                        model: editor.waagerecht.length
                        delegate: Hilfslinie {
                            waagerecht: true
                            modell: editor
                            seitenBreite: blatt.width
                            seitenHoehe: blatt.height
                        }
                    }
                    Repeater {
                        model: editor
                        delegate: FeldMarker {
                            modell: editor
                            seitenBreite: blatt.width
                            seitenHoehe: blatt.height
                            onAngefasst: bereich.forceActiveFocus()
                        }
                    }
                }
            }

            ColumnLayout {
                anchors.centerIn: parent
                visible: !bild.geladen
                spacing: 12

                // Running from the start, shown with its column (see the preview's progress circle).
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    running: true
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Seite wird aufbereitet …"
                    font.pixelSize: Schrift.textGross
                    color: Farben.aufSurfaceVariant
                }
            }
        }

        Item {
            id: platzUnten
            Layout.fillWidth: true
            implicitHeight: schirm.tafelOffen && !schirm.tafelDaneben ? tafel.implicitHeight + 12 : 0
        }
    }

    AnpassungsTafel {
        id: tafel
        modell: editor
        visible: schirm.tafelOffen
        z: 10
        width: schirm.tafelDaneben ? schirm.tafelBreite : Math.min(parent.width - 2 * schirm.rand, 600)
        height: implicitHeight
        x: schirm.tafelDaneben ? parent.width - width - 2 * schirm.rand : (parent.width - width) / 2
        // Held to the bottom edge rather than to the reserved space, which the layout moves
        // only with its next pass.
        y: parent.height - height - (schirm.tafelDaneben ? 2 * schirm.rand : 8)
    }

    Meldungsleiste {
        id: meldung
        z: 100
    }
}
