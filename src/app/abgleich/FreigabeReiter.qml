pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The tab of the sharing device: the code and the addresses while the sharing runs, the toggle,
// and the log of what happened, newest first.
FormularFlaeche {
    id: reiter

    required property AbgleichSitzung sitzung

    component Titel: Label {
        Layout.fillWidth: true
        Layout.topMargin: 8
        wrapMode: Text.WordWrap
        font.pixelSize: Schrift.textGross
        font.weight: Font.DemiBold
        color: Farben.primary
    }

    HinweisKarte {
        symbol: "info"
        text: "Auf einem Gerät hier die Freigabe starten, auf dem anderen unter „Verbinden\" den angezeigten Code eingeben. Beide müssen im selben WLAN sein. Die Freigabe endet, sobald dieser Bildschirm geschlossen wird."
    }

    Rectangle {
        Layout.fillWidth: true
        visible: reiter.sitzung.freigabeLaeuft
        implicitHeight: codeSpalte.implicitHeight + 48
        radius: 16
        color: Farben.primaryContainer

        ColumnLayout {
            id: codeSpalte
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 24
            spacing: 8

            Label {
                Layout.fillWidth: true
                text: "Kopplungscode"
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Schrift.text
                color: Farben.aufPrimaryContainer
            }
            TextEdit {
                Layout.alignment: Qt.AlignHCenter
                text: reiter.sitzung.pin
                readOnly: true
                selectByMouse: true
                selectionColor: Farben.inversePrimary
                font.pixelSize: Schrift.pin
                font.weight: Font.Bold
                font.letterSpacing: 14
                // The spacing also follows the last digit; as much before the first keeps the code centred.
                leftPadding: font.letterSpacing
                color: Farben.aufPrimaryContainer
                Accessible.name: "Kopplungscode " + text
            }
            Label {
                Layout.fillWidth: true
                text: "Gilt nur für diese Freigabe. Nach fünf Fehleingaben wird sie automatisch beendet."
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.klein
                color: Farben.aufPrimaryContainer
            }
        }
    }

    Titel {
        visible: reiter.sitzung.freigabeLaeuft
        text: "Erreichbar unter"
    }

    Repeater {
        model: reiter.sitzung.freigabeLaeuft ? reiter.sitzung.adressen : []

        delegate: RowLayout {
            id: zeile
            required property string modelData
            Layout.fillWidth: true
            spacing: 12

            Symbol {
                name: "lan"
                groesse: 20
                farbe: Farben.aufSurfaceVariant
            }
            TextEdit {
                Layout.fillWidth: true
                text: zeile.modelData
                readOnly: true
                selectByMouse: true
                selectionColor: Farben.primaryContainer
                font.pixelSize: Schrift.betont
                color: Farben.aufSurface
            }
            SymbolKnopf {
                symbol: "content_copy"
                tipp: zeile.modelData + " kopieren"
                onClicked: reiter.sitzung.kopieren(zeile.modelData)
            }
        }
    }

    SymbolFuellKnopf {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        text: reiter.sitzung.freigabeLaeuft ? "Freigabe beenden" : "Freigabe starten"
        Accessible.name: text
        symbol: reiter.sitzung.freigabeLaeuft ? "stop" : "play_arrow"
        grundfarbe: reiter.sitzung.freigabeLaeuft ? Farben.error : Farben.primary
        enabled: !reiter.sitzung.umschaltenLaeuft
        beschaeftigt: reiter.sitzung.umschaltenLaeuft
        onClicked: reiter.sitzung.freigabeUmschalten()
    }

    Titel {
        visible: reiter.sitzung.verlauf.length > 0
        text: "Verlauf"
    }

    Repeater {
        model: reiter.sitzung.verlauf

        delegate: Label {
            required property string modelData
            Layout.fillWidth: true
            text: "· " + modelData
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.hinweis
            color: Farben.aufSurfaceVariant
        }
    }
}
