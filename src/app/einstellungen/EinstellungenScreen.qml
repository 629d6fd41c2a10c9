import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Everything that is not a document: the AI model, access key and costs of the automatic reading,
// signatures and field positions, device sync, backup and where the data lies, and the program's
// own updates.
Bildschirm {
    id: seite

    // Costs and storage path have arrived and no sheet is sliding. A running backup or update
    // check is a state of the screen like any other.
    bereit: einstellungen.geladen && !modellBlatt.bewegt && !kostenBlatt.bewegt

    // The back action closes what lies open on the screen first; while a backup is packed it
    // does nothing, so that the backup's end is seen.
    function zurueck() {
        if (einstellungen.sicherungLaeuft)
            return
        for (const offen of [erstellt, modellBlatt, kostenBlatt]) {
            if (offen.visible) {
                offen.close()
                return
            }
        }
        seite.StackView.view.pop()
    }

    background: Rectangle { color: Farben.surface }

    header: KopfLeiste {
        titel: "Einstellungen"
    }

    EinstellungenSeite {
        id: einstellungen
        onSicherungErstellt: (pfad, text) => erstellt.oeffnen(pfad, text)
        onSicherungLaeuftChanged: sicherungLaeuft ? packen.open() : packen.close()
    }

    FormularFlaeche {
        anchors.fill: parent

        Gruppe {
            titel: "Meine Angaben"

            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                spacing: 12

                Label {
                    Layout.fillWidth: true
                    text: "Jedes neue Protokoll und jede Serie trägt diese Angaben, ein neues Prüfbuch im ersten Prüfnachweis. Sie wandern beim Geräteabgleich mit."
                    wrapMode: Text.WordWrap
                    font.pixelSize: Schrift.hinweis
                    color: Farben.aufSurfaceVariant
                }
                TextZeile {
                    Layout.fillWidth: true
                    titel: "Monteur"
                    wert: einstellungen.monteur
                    onGeaendert: t => einstellungen.angabeSetzen("monteur", t)
                }
                TextZeile {
                    Layout.fillWidth: true
                    titel: "Firma"
                    wert: einstellungen.firma
                    onGeaendert: t => einstellungen.angabeSetzen("firma", t)
                }
                TextZeile {
                    id: intervall
                    // What was typed last could not be taken.
                    property bool falsch: false
                    Layout.fillWidth: true
                    titel: "Prüfintervall"
                    einheit: "Monate"
                    tastatur: "zahl"
                    wert: String(einstellungen.pruefintervall)
                    hilfe: intervall.falsch ? "Bitte eine ganze Zahl von 1 bis 120 eingeben."
                                            : "So viele Monate nach der letzten Prüfung ist ein Tor wieder fällig. Die Startseite zeigt, was in den nächsten vier Wochen ansteht."
                    onGeaendert: t => intervall.falsch = !einstellungen.pruefintervallSetzen(t)
                }
            }
        }

        Gruppe {
            titel: "Automatisches Auslesen"

            Eintrag {
                symbol: "psychology"
                titel: "KI-Modell"
                untertitel: einstellungen.modellName
                onClicked: modellBlatt.open()
            }
            Eintrag {
                symbol: einstellungen.zugangWarnung ? "key_off" : "key"
                warnung: einstellungen.zugangWarnung
                titel: "Zugang (API-Schlüssel)"
                untertitel: einstellungen.zugangUntertitel
                onClicked: einstellungen.zugangOeffnen()
            }
            Eintrag {
                symbol: "savings"
                titel: "Kosten"
                untertitel: einstellungen.kostenUntertitel
                onClicked: kostenBlatt.open()
            }
        }

        Gruppe {
            titel: "Dokumente"

            Eintrag {
                symbol: "draw"
                titel: "Unterschriften und Firmenstempel"
                untertitel: "Monteur, Betreiber, Stempel hinterlegen"
                onClicked: einstellungen.unterschriftenOeffnen()
            }
            Eintrag {
                symbol: "open_with"
                titel: "Feldpositionen im Prüfbuch"
                untertitel: "Wo die Werte im Hörmann-PDF stehen"
                onClicked: einstellungen.positionenOeffnen()
            }
        }

        Gruppe {
            titel: "Daten"

            Eintrag {
                symbol: "sync"
                titel: "Geräte abgleichen"
                untertitel: "Tablet und Windows über WLAN"
                onClicked: einstellungen.abgleichOeffnen()
            }
            Eintrag {
                symbol: "inventory_2"
                titel: "Sicherung erstellen"
                untertitel: "Alles in eine ZIP-Datei"
                onClicked: einstellungen.sicherungErstellen()
            }
            Eintrag {
                symbol: "folder"
                titel: "Ablageort"
                untertitel: einstellungen.ablageort
                tippbar: false
            }
        }

        Gruppe {
            titel: "App"

            Eintrag {
                symbol: "system_update"
                titel: "Nach Updates suchen"
                untertitel: einstellungen.updateStatus
                tippbar: !einstellungen.updateBeschaeftigt
                beschaeftigt: einstellungen.updateBeschaeftigt
                onClicked: einstellungen.updateSuchen()
            }

            UpdateAngebot {
                Layout.fillWidth: true
                modell: einstellungen
            }
        }

        // The firm's word mark and the version, centred under the groups.
        Column {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            Layout.bottomMargin: 8
            spacing: 8

            // The word mark is drawn on white; a small white plate keeps it as the firm prints it.
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: logo.width + 12
                height: logo.height + 8
                radius: 6
                color: Farben.papier

                Image {
                    id: logo
                    anchors.centerIn: parent
                    height: 40
                    width: implicitHeight > 0 ? Math.round(implicitWidth * 40 / implicitHeight) : 0
                    source: "qrc:/assets/logo_ostrel.jpg"
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                    Accessible.ignored: true
                }
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: einstellungen.versionText
                font.pixelSize: Schrift.klein
                color: Farben.aufSurfaceVariant
            }
        }
    }

    ModellBlatt {
        id: modellBlatt
        modelle: einstellungen.modelle
        aktuell: einstellungen.modell
        onGewaehlt: id => einstellungen.modellWaehlen(id)
    }

    KostenBlatt {
        id: kostenBlatt
        zeilen: einstellungen.kostenZeilen
        hinweis: einstellungen.kostenHinweis
    }

    SicherungLaeuft {
        id: packen
    }

    SicherungErstellt {
        id: erstellt
        onZeigen: pfad => einstellungen.ordnerZeigen(pfad)
    }
}
