import QtQuick
import QtQuick.Layouts
import Ostrel

// The switch rows of a preview that put the stored signature and the firm's stamp into the
// document: each usable only once its image is stored and loaded. `vorschau` is the preview's view
// model (ProtokollVorschau or PruefbuchVorschau).
Item {
    id: block

    property PdfVorschau vorschau
    property string unterschriftTitel

    Layout.fillWidth: true
    implicitHeight: spalte.implicitHeight + 12

    ColumnLayout {
        id: spalte
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 6
        width: Math.min(parent.width, 760) - 32
        spacing: 4

        Schalter {
            Layout.fillWidth: true
            symbol: "draw"
            titel: block.unterschriftTitel
            untertitel: block.vorschau?.unterschriftHinweis ?? ""
            enabled: (block.vorschau?.geladen ?? false) && block.vorschau.unterschriftHinterlegt
            an: block.vorschau?.unterschriftEinsetzen ?? false
            onUmgeschaltet: an => block.vorschau.unterschriftEinsetzen = an
        }
        Schalter {
            Layout.fillWidth: true
            symbol: "approval"
            titel: "Firmenstempel einsetzen"
            untertitel: block.vorschau?.stempelHinweis ?? ""
            enabled: (block.vorschau?.geladen ?? false) && block.vorschau.stempelHinterlegt
            an: block.vorschau?.stempelEinsetzen ?? false
            onUmgeschaltet: an => block.vorschau.stempelEinsetzen = an
        }
    }
}
