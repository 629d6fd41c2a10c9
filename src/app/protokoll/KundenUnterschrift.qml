import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The customer's signature: its picture in a frame, signing again replaces it, "Entfernen" only
// takes it off the report.
RowLayout {
    id: zeile

    required property ProtokollBearbeitung bearbeitung

    spacing: 12

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 80
        radius: 8
        color: Farben.karte
        border.width: 1
        border.color: Farben.outline

        Image {
            anchors.fill: parent
            anchors.margins: 6
            visible: zeile.bearbeitung.kundenUnterschrift !== ""
            source: zeile.bearbeitung.kundenUnterschriftBild
            fillMode: Image.PreserveAspectFit
            Accessible.role: Accessible.Graphic
            Accessible.name: "Unterschrift des Kunden"
            cache: false
            asynchronous: true
        }
        Label {
            anchors.centerIn: parent
            visible: zeile.bearbeitung.kundenUnterschrift === ""
            text: "Unterschrift des Kunden"
            font.pixelSize: Schrift.text
            color: Farben.aufSurfaceVariant
        }
    }

    ColumnLayout {
        spacing: 4
        RahmenKnopf {
            text: "Unterschreiben"
            Accessible.name: text
            onClicked: zeile.bearbeitung.unterschreiben()
        }
        Button {
            visible: zeile.bearbeitung.kundenUnterschriftGesetzt
            flat: true
            text: "Entfernen"
            Accessible.name: "Unterschrift entfernen"
            font.capitalization: Font.MixedCase
            onClicked: zeile.bearbeitung.unterschriftEntfernen()
        }
    }
}
