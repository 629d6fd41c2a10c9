import QtQuick
import Ostrel

// The small picture of an attachment, or a broken picture where the file is missing or unreadable.
Item {
    id: rahmen

    property url quelle

    clip: true

    Image {
        id: bild
        anchors.fill: parent
        source: rahmen.quelle
        sourceSize.width: 192
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
    }
    Symbol {
        anchors.centerIn: parent
        visible: bild.status === Image.Error || String(bild.source) === ""
        name: "broken_image"
        groesse: 32
        farbe: Farben.aufSurfaceVariant
    }
}
