import QtQuick
import QtQuick.Controls
import Ostrel

// The floating message bar: a German sentence for eight seconds with a close button, rounded, held off the window's
// edges above the content. A tap closes it early; a new message replaces the one shown.
Item {
    id: leiste

    // How long the message shown stays, in milliseconds.
    property int dauer: 8000

    function zeige(text: string, dauerMs: int) {
        meldung.text = text
        leiste.dauer = dauerMs > 0 ? dauerMs : 8000
        ausblenden.stop()
        leiste.visible = true
        einblenden.restart()
        zeitgeber.restart()
    }

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: 16
    height: karte.height
    visible: false

    // A soft offset shade stands in for an elevation shadow; it draws with every scene graph
    // backend, the software one included.
    Rectangle {
        anchors.fill: karte
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: karte.radius
        color: Qt.rgba(0, 0, 0, 0.18)
        scale: karte.scale
    }

    Rectangle {
        id: karte
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 600)
        height: meldung.implicitHeight + 32
        radius: 12
        color: Farben.inverseSurface

        Label {
            id: meldung
            anchors.left: parent.left
            anchors.right: schliessen.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 20
            anchors.rightMargin: 4
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.textGross
            color: Farben.aufInverseSurface
        }

        MouseArea {
            anchors.fill: parent
            onClicked: ausblenden.restart()
        }

        SymbolKnopf {
            id: schliessen
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.rightMargin: 4
            symbol: "close"
            tipp: "Meldung schließen"
            farbe: Farben.aufInverseSurface
            onClicked: ausblenden.restart()
        }
    }

    Timer {
        id: zeitgeber
        interval: leiste.dauer
        onTriggered: ausblenden.restart()
    }

    // Appears without fading from nothing, so that it can be read from its first frame.
    NumberAnimation {
        id: einblenden
        target: karte
        property: "scale"
        from: 0.94
        to: 1
        duration: 150
        easing.type: Easing.OutCubic
    }

    SequentialAnimation {
        id: ausblenden
        NumberAnimation { target: leiste; property: "opacity"; to: 0; duration: 200 }
        PropertyAction { target: leiste; property: "visible"; value: false }
        PropertyAction { target: leiste; property: "opacity"; value: 1 }
    }
}
