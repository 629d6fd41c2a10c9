import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Pairs this device with another one and reconciles both data folders. The same screen serves
// both roles: one device shares under "Freigeben", the other searches, types the code and runs the
// reconciliation under "Verbinden". Leaving the screen ends the sharing.
Bildschirm {
    id: seite

    // Nothing under way: no start of the sharing, no search, no run.
    bereit: !sitzung.umschaltenLaeuft && !sitzung.sucht && !sitzung.beschaeftigt
    property alias sitzung: sitzung
    property alias reiter: reiter

    background: Rectangle { color: Farben.surface }

    header: ColumnLayout {
        spacing: 0

        KopfLeiste {
            Layout.fillWidth: true
            titel: "Geräte abgleichen"
        }

        TabBar {
            id: reiter
            Layout.fillWidth: true
            background: Rectangle { color: Farben.primaryContainer }

            ReiterKnopf {
                text: "Freigeben"
                symbol: "wifi_tethering"
            }
            ReiterKnopf {
                text: "Verbinden"
                symbol: "sync"
            }
        }
    }

    AbgleichSitzung {
        id: sitzung
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: reiter.currentIndex

        FreigabeReiter {
            sitzung: sitzung
        }

        VerbindenReiter {
            sitzung: sitzung
            onAdresseGewuenscht: adresseDialog.oeffnen()
        }
    }

    AdresseDialog {
        id: adresseDialog
        sitzung: sitzung
    }
}
