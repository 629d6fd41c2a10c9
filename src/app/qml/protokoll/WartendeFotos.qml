pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Nameplate photos stored but not yet evaluated: a tap evaluates one, the small button discards it.
Rectangle {
    id: karte

    required property ProtokollBearbeitung bearbeitung

    visible: bearbeitung.offeneFotos.length > 0
    Layout.fillWidth: true
    implicitHeight: visible ? spalte.implicitHeight + 32 : 0
    radius: 12
    color: Farben.surfaceContainerLow
    border.width: 1
    border.color: Farben.outlineVariant

    ColumnLayout {
        id: spalte
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Label {
            text: "Noch nicht ausgewertet (" + karte.bearbeitung.offeneFotos.length + ")"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Farben.aufSurface
        }

        ListView {
            Layout.fillWidth: true
            implicitHeight: 80 + 52
            orientation: ListView.Horizontal
            spacing: 12
            clip: true
            model: karte.bearbeitung.offeneFotos
            delegate: ColumnLayout {
                id: foto
                required property string modelData
                required property int index
                spacing: 4
                AbstractButton {
                    implicitWidth: 80
                    implicitHeight: 80
                    Accessible.name: "Foto " + (foto.index + 1) + " auswerten"
                    enabled: !karte.bearbeitung.beschaeftigt
                    onClicked: karte.bearbeitung.fotoAuswerten(foto.modelData)
                    contentItem: Image {
                        source: Dateien.url(foto.modelData)
                        sourceSize.width: 160
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        autoTransform: true
                    }
                    background: Rectangle { color: Farben.surfaceVariant; radius: 8 }
                }
                SymbolKnopf {
                    Layout.alignment: Qt.AlignHCenter
                    symbol: "delete"
                    tipp: "Foto " + (foto.index + 1) + " verwerfen"
                    onClicked: karte.bearbeitung.fotoVerwerfen(foto.modelData)
                }
            }
        }
    }
}
