import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// An own access key for the automatic reading: typed, tested against the service, kept on this
// device only, or removed so that the built-in key applies again.
Bildschirm {
    id: seite

    // Nothing to load; a running test is waited for.
    bereit: !zugang.testLaeuft

    background: Rectangle { color: Farben.surface }

    header: KopfLeiste {
        titel: "Zugang (API-Schlüssel)"
    }

    Zugang {
        id: zugang
        onGespeichert: seite.StackView.view.pop()
        onEingabeLeeren: schluessel.leeren()
    }

    FormularFlaeche {
        anchors.fill: parent

        HinweisKarte {
            symbol: zugang.eigenerSchluessel ? "key" : "vpn_key"
            text: zugang.info
        }

        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            text: zugang.erklaerung
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.hinweis
            color: Farben.aufSurfaceVariant
        }

        SchluesselFeld {
            id: schluessel
            titel: "Neuer API-Schlüssel"
            hinweis: zugang.hinweis
            onGeaendert: text => zugang.eingabeAendern(text)
        }

        DatumZeile {
            titel: "Gültig bis (falls bekannt)"
            datum: zugang.gueltigBis
            onGeaendert: datum => zugang.gueltigBis = datum
        }

        HinweisKarte {
            visible: zugang.meldung !== ""
            symbol: zugang.erfolg ? "check_circle" : "info"
            text: zugang.meldung
            // A success in the plain card colours, anything else in the accent's container colours.
            hintergrund: zugang.erfolg ? Farben.surfaceContainer : Farben.primaryContainer
            vordergrund: zugang.erfolg ? Farben.aufSurface : Farben.aufPrimaryContainer
        }

        Nebeneinander {
            Layout.fillWidth: true
            Layout.topMargin: 4

            RahmenKnopf {
                text: "Testen"
                Accessible.name: text
                enabled: !zugang.testLaeuft && zugang.eingegeben
                onClicked: zugang.testen()
            }
            FuellKnopf {
                text: "Prüfen und speichern"
                Accessible.name: text
                enabled: !zugang.testLaeuft && zugang.eingegeben
                onClicked: zugang.pruefenUndSpeichern()
            }
        }

        TextKnopf {
            Layout.alignment: Qt.AlignLeft
            visible: zugang.eigenerSchluessel
            enabled: !zugang.testLaeuft
            symbol: "restore"
            text: "Eigenen Schlüssel entfernen"
            onClicked: zugang.entfernen()
        }
    }
}
