pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The tab of the device that connects: search or an address typed by hand, the choice of the
// device, the code shown over there, the run with its progress and its report.
FormularFlaeche {
    id: reiter

    required property AbgleichSitzung sitzung
    property alias code: codeFeld.text
    signal adresseGewuenscht()

    SymbolFuellKnopf {
        Layout.fillWidth: true
        text: reiter.sitzung.sucht ? "Suche läuft …" : "Geräte im WLAN suchen"
        Accessible.name: text
        symbol: "search"
        beschaeftigt: reiter.sitzung.sucht
        enabled: !reiter.sitzung.sucht
        onClicked: reiter.sitzung.suchen()
    }

    Button {
        id: vonHand
        Layout.alignment: Qt.AlignHCenter
        flat: true
        text: "Adresse von Hand eingeben"
        Accessible.name: text
        font.pixelSize: Schrift.textGross
        font.capitalization: Font.MixedCase
        implicitHeight: 48
        onClicked: reiter.adresseGewuenscht()

        contentItem: RowLayout {
            spacing: 8
            Symbol {
                name: "edit"
                groesse: 20
                farbe: Farben.primary
            }
            Text {
                text: vonHand.text
                font: vonHand.font
                color: Farben.primary
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    HinweisKarte {
        visible: reiter.sitzung.geraete.length === 0 && !reiter.sitzung.sucht
        symbol: "wifi_find"
        text: "Noch kein Gerät gefunden. Auf dem anderen Gerät muss die Freigabe laufen. Manche Gäste-WLANs unterbinden die Suche, dann hilft die Adresse von Hand."
    }

    Repeater {
        model: reiter.sitzung.geraete

        delegate: GeraetKarte {
            required property var modelData
            required property int index
            name: modelData.name
            ziel: modelData.ziel
            gewaehlt: index === reiter.sitzung.gewaehlt
            onClicked: reiter.sitzung.waehlen(index)
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        visible: reiter.sitzung.gewaehlt >= 0
        spacing: 4

        Label {
            Layout.fillWidth: true
            text: "Kopplungscode"
            font.pixelSize: Schrift.klein
            color: codeFeld.activeFocus ? Farben.primary : Farben.aufSurfaceVariant
        }
        TextField {
            id: codeFeld
            Layout.fillWidth: true
            maximumLength: 4
            inputMethodHints: Qt.ImhDigitsOnly
            horizontalAlignment: TextInput.AlignHCenter
            font.pixelSize: Schrift.code
            font.weight: Font.DemiBold
            font.letterSpacing: 12
            // The spacing also follows the last digit; as much before the first keeps the code centred.
            leftPadding: 12 + font.letterSpacing
            rightPadding: 12
            selectByMouse: true
            Accessible.name: "Kopplungscode"
            // Enter starts the run as the button does.
            onAccepted: reiter.sitzung.koppelnUndAbgleichen(text)
            background: Rectangle {
                implicitHeight: 64
                radius: 6
                color: Farben.karte
                border.width: codeFeld.activeFocus ? 2 : 1
                border.color: codeFeld.activeFocus ? Farben.primary : Farben.outline
            }
        }
        Label {
            Layout.fillWidth: true
            text: "Die vier Ziffern vom anderen Gerät."
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.klein
            color: Farben.aufSurfaceVariant
        }
        SymbolFuellKnopf {
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: "Koppeln und abgleichen"
            Accessible.name: text
            symbol: "sync"
            enabled: reiter.sitzung.codeVollstaendig(codeFeld.text) && !reiter.sitzung.beschaeftigt
            onClicked: reiter.sitzung.koppelnUndAbgleichen(codeFeld.text)
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        visible: reiter.sitzung.beschaeftigt
        spacing: 6

        ProgressBar {
            Layout.fillWidth: true
            indeterminate: true
            // Only while it is seen: an endless animation would keep the window drawing.
            visible: parent.visible
        }
        Label {
            Layout.fillWidth: true
            text: reiter.sitzung.fortschritt
            wrapMode: Text.WrapAnywhere
            font.pixelSize: Schrift.klein
            color: Farben.aufSurfaceVariant
        }
    }

    BerichtKarte {
        visible: "zusammenfassung" in reiter.sitzung.bericht
        bericht: reiter.sitzung.bericht
    }
}
