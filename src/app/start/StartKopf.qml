pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The top of the home screen's list: the update and access notices, the two quick actions, the
// search with its summary, and what to say when there is nothing to list.
Item {
    id: kopf

    required property Startseite modell
    // The width of the content column.
    property real breite: width
    readonly property DokumenteModel dokumente: modell.dokumente

    // "Neue Prüfung" from the quick action.
    signal neuGewuenscht()
    // The card of the due doors.
    signal faelligGewuenscht()
    // Tab from the search field: into the list, or past it when it is empty.
    signal zurListe()
    signal weiter()

    function sucheFokussieren() {
        suchfeld.forceActiveFocus(Qt.ShortcutFocusReason)
        suchfeld.selectAll()
    }

    implicitHeight: spalte.implicitHeight + 16

    ColumnLayout {
        id: spalte
        x: (kopf.width - width) / 2
        y: 16
        width: kopf.breite
        spacing: 12

        // A newer version; the settings install it.
        AbstractButton {
            id: updateHinweis
            Layout.fillWidth: true
            visible: kopf.modell.updateTitel !== ""
            text: kopf.modell.updateTitel
            Accessible.name: text
            focusPolicy: Qt.StrongFocus
            padding: 16
            onClicked: kopf.modell.updateZeigen()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            background: Rectangle {
                radius: 12
                color: updateHinweis.down ? Qt.darker(Farben.secondaryContainer, 1.08)
                     : updateHinweis.hovered ? Qt.darker(Farben.secondaryContainer, 1.03)
                     : Farben.secondaryContainer
                border.width: updateHinweis.visualFocus ? 2 : 0
                border.color: Farben.primary
            }

            contentItem: RowLayout {
                spacing: 12
                Symbol {
                    Layout.alignment: Qt.AlignTop
                    name: "system_update"
                    farbe: Farben.aufSecondaryContainer
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: updateHinweis.text
                        wrapMode: Text.WordWrap
                        font.pixelSize: Schrift.betont
                        font.weight: Font.DemiBold
                        color: Farben.aufSecondaryContainer
                    }
                    Label {
                        Layout.fillWidth: true
                        text: kopf.modell.updateText
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: Schrift.text
                        color: Farben.aufSecondaryContainer
                    }
                }
                Symbol {
                    Layout.alignment: Qt.AlignVCenter
                    name: "chevron_right"
                    farbe: Farben.aufSecondaryContainer
                }
            }
        }

        // Whether nameplates can be read automatically; filling in by hand always works.
        HinweisKarte {
            readonly property bool bald: kopf.modell.zugangArt === "laeuftBaldAb"
            Layout.topMargin: 0
            Layout.bottomMargin: 0
            visible: kopf.modell.zugangText !== ""
            text: kopf.modell.zugangText
            symbol: bald ? "schedule" : "key_off"
            hintergrund: bald ? Farben.tertiaryContainer : Farben.errorContainer
            vordergrund: bald ? Farben.aufTertiaryContainer : Farben.aufErrorContainer
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Schnellaktion {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                symbol: "burst_mode"
                text: "Serie erfassen"
                beschreibung: "Mehrere Tore eines Betreibers, automatisch ausgefüllt"
                hervorgehoben: true
                onClicked: kopf.modell.serieErfassen()
            }
            Schnellaktion {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                symbol: "note_add"
                text: "Einzelne Prüfung"
                beschreibung: "Protokoll oder Prüfbuch für ein Tor"
                onClicked: kopf.neuGewuenscht()
            }
        }

        // The doors due within four weeks; hidden while none is.
        AbstractButton {
            id: faelligKarte
            Layout.fillWidth: true
            visible: kopf.dokumente.faelligText !== ""
            text: kopf.dokumente.faelligText
            Accessible.name: text
            focusPolicy: Qt.StrongFocus
            padding: 16
            onClicked: kopf.faelligGewuenscht()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            background: Rectangle {
                radius: 12
                color: faelligKarte.down ? Qt.darker(Farben.tertiaryContainer, 1.08)
                     : faelligKarte.hovered ? Qt.darker(Farben.tertiaryContainer, 1.03)
                     : Farben.tertiaryContainer
                border.width: faelligKarte.visualFocus ? 2 : 0
                border.color: Farben.primary
            }

            contentItem: RowLayout {
                spacing: 12
                Symbol {
                    name: "event"
                    farbe: Farben.aufTertiaryContainer
                }
                Label {
                    Layout.fillWidth: true
                    text: faelligKarte.text
                    wrapMode: Text.WordWrap
                    font.pixelSize: Schrift.betont
                    font.weight: Font.DemiBold
                    color: Farben.aufTertiaryContainer
                }
                Symbol {
                    name: "chevron_right"
                    farbe: Farben.aufTertiaryContainer
                }
            }
        }

        TextField {
            id: suchfeld
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: kopf.dokumente.anzahl > 0
            placeholderText: "Betreiber, Tor oder Ort suchen"
            Accessible.name: placeholderText
            leftPadding: 44
            rightPadding: leeren.visible ? 48 : 12
            font.pixelSize: Schrift.betont
            text: kopf.dokumente.suche
            onTextEdited: kopf.dokumente.suche = text
            Keys.onTabPressed: kopf.dokumente.rowCount() > 0 ? kopf.zurListe() : kopf.weiter()
            Keys.onDownPressed: if (kopf.dokumente.rowCount() > 0) kopf.zurListe()
            Keys.onEscapePressed: ereignis => {
                if (text === "") {
                    ereignis.accepted = false
                    return
                }
                clear()
                kopf.dokumente.suche = ""
            }

            Symbol {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                farbe: Farben.aufSurfaceVariant
            }

            SymbolKnopf {
                id: leeren
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: suchfeld.text !== ""
                symbol: "close"
                tipp: "Suche leeren"
                focusPolicy: Qt.NoFocus
                onClicked: {
                    suchfeld.clear()
                    kopf.dokumente.suche = ""
                    suchfeld.forceActiveFocus()
                }
            }
        }

        Label {
            Layout.fillWidth: true
            visible: kopf.dokumente.anzahl > 0
            text: kopf.dokumente.zusammenfassung
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.text
            color: kopf.dokumente.offen > 0 ? Farben.primary : Farben.vollstaendig
        }

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 16
            visible: kopf.dokumente.nichtsGefunden !== ""
            text: kopf.dokumente.nichtsGefunden
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.betont
            color: Farben.aufSurfaceVariant
        }

        // Nothing stored yet: where to begin.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 32
            spacing: 12
            visible: kopf.dokumente.anzahl === 0 && kopf.dokumente.fehler === ""

            Symbol {
                Layout.alignment: Qt.AlignHCenter
                name: "inbox"
                groesse: 56
                farbe: Farben.outline
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Noch keine Prüfung erfasst"
                font.pixelSize: Schrift.titel
                color: Farben.aufSurface
            }
            Label {
                Layout.fillWidth: true
                Layout.maximumWidth: 520
                Layout.alignment: Qt.AlignHCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Oben eine Serie für mehrere Tore starten oder eine einzelne Prüfung anlegen. Typenschilder werden fotografiert und automatisch ausgelesen."
                font.pixelSize: Schrift.textGross
                color: Farben.aufSurfaceVariant
            }
        }

        // The folder could not be read: say so rather than show an empty desk.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 32
            spacing: 16
            visible: kopf.dokumente.anzahl === 0 && kopf.dokumente.fehler !== ""

            Symbol {
                Layout.alignment: Qt.AlignHCenter
                name: "error"
                groesse: 56
                farbe: Farben.error
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Die Prüfungen ließen sich nicht lesen."
                font.pixelSize: Schrift.titel
                color: Farben.aufSurface
            }
            FuellKnopf {
                Layout.alignment: Qt.AlignHCenter
                text: "Erneut versuchen"
                Accessible.name: text
                onClicked: kopf.modell.aktualisieren()
            }
        }
    }
}
