import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Under "Nach Updates suchen": the download's progress, and a newer version with its notes and
// the button that installs it.
ColumnLayout {
    id: angebot

    required property EinstellungenSeite modell
    readonly property bool laedt: modell.updateBeschaeftigt && modell.downloadFortschritt >= 0

    visible: laedt || modell.angebotVersion !== ""
    spacing: 12

    // Drawn by hand: the style's progress bar animates with shaders.
    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 72
        Layout.rightMargin: 16
        Layout.topMargin: 4
        visible: angebot.laedt
        implicitHeight: 4
        radius: 2
        color: Farben.surfaceVariant
        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Download"

        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, angebot.modell.downloadFortschritt))
            height: parent.height
            radius: parent.radius
            color: Farben.primary
        }
    }

    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 72
        Layout.rightMargin: 16
        visible: angebot.modell.angebotVersion !== "" && angebot.modell.angebotNotizen !== ""
        text: "Neu: " + angebot.modell.angebotNotizen
        wrapMode: Text.WordWrap
        font.pixelSize: Schrift.hinweis
        color: Farben.aufSurfaceVariant
    }

    SymbolRahmenKnopf {
        Layout.leftMargin: 72
        Layout.rightMargin: 16
        Layout.maximumWidth: parent.width - 88
        visible: angebot.modell.angebotVersion !== ""
        enabled: !angebot.modell.updateBeschaeftigt
        symbol: "download"
        text: "Version " + angebot.modell.angebotVersion + " installieren"
        onClicked: angebot.modell.updateInstallieren()
    }

    // The card's lower margin under whatever shows.
    Item {
        implicitHeight: 4
    }
}
