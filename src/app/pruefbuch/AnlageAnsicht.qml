import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// An attachment as large as the window allows, zoomable up to eight times, with its caption
// below (or its kind when it has none).
FotoDialog {
    id: ansicht

    property string unterschrift
    // Opening or closing: what it shows is not settled yet.
    readonly property bool bewegt: (visible && !opened) || (enter && enter.running) || (exit && exit.running)

    function zeige(anlage: var) {
        quelle = Dateien.url(anlage.datei)
        unterschrift = anlage.beschriftung !== "" ? anlage.beschriftung : anlage.art
        open()
    }

    footer: RowLayout {
        spacing: 12
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            text: ansicht.unterschrift
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.textGross
            color: Farben.aufInverseSurface
        }
        FuellKnopf {
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            text: "Schließen"
            Accessible.name: "Ansicht schließen"
            onClicked: ansicht.close()
        }
    }
}
