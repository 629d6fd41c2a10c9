import QtQuick
import QtQuick.Controls
import Ostrel

// The nameplate photo at full resolution, to check small print: pinch, wheel, double tap, the
// buttons or the keys + and - zoom up to eight times; dragging pans.
Dialog {
    id: dialog

    property url quelle
    readonly property real maxZoom: 8

    function zoomen(faktor: real, px: real, py: real) {
        const alt = flaeche.zoom
        const neu = Math.max(1, Math.min(dialog.maxZoom, alt * faktor))
        if (neu === alt)
            return
        // The point under the finger or cursor stays where it is.
        const f = neu / alt
        const x = (flaeche.contentX + px) * f - px
        const y = (flaeche.contentY + py) * f - py
        flaeche.zoom = neu
        flaeche.contentX = Math.max(0, Math.min(x, flaeche.contentWidth - flaeche.width))
        flaeche.contentY = Math.max(0, Math.min(y, flaeche.contentHeight - flaeche.height))
    }

    onOpened: {
        flaeche.zoom = 1
        flaeche.contentX = 0
        flaeche.contentY = 0
        flaeche.forceActiveFocus()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? parent.width - 32 : 800
    height: parent ? parent.height - 32 : 600
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape

    background: Rectangle { color: "#1F1B16"; radius: 12 }

    // Content of the dialog's own content item rather than a replacement of it, so that its ids
    // leave the deferred contentItem alone.
    Item {
        anchors.fill: parent
        PinchArea {
            anchors.fill: parent
            pinch.target: null
            onPinchUpdated: pinch => dialog.zoomen(pinch.scale / pinch.previousScale, pinch.center.x, pinch.center.y)

            Flickable {
                id: flaeche

                property real zoom: 1

                anchors.fill: parent
                clip: true
                contentWidth: width * zoom
                contentHeight: height * zoom
                boundsBehavior: Flickable.StopAtBounds
                focus: true

                Keys.onPressed: ereignis => {
                    if (ereignis.key === Qt.Key_Plus || ereignis.key === Qt.Key_Equal) {
                        dialog.zoomen(2, flaeche.width / 2, flaeche.height / 2)
                        ereignis.accepted = true
                    } else if (ereignis.key === Qt.Key_Minus) {
                        dialog.zoomen(0.5, flaeche.width / 2, flaeche.height / 2)
                        ereignis.accepted = true
                    }
                }

                Image {
                    id: bild
                    width: flaeche.contentWidth
                    height: flaeche.contentHeight
                    source: dialog.visible ? dialog.quelle : ""
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    autoTransform: true
                    smooth: true
                    mipmap: true

                    WheelHandler {
                        target: null
                        onWheel: ereignis => dialog.zoomen(Math.pow(1.0015, ereignis.angleDelta.y),
                                                           point.position.x - flaeche.contentX,
                                                           point.position.y - flaeche.contentY)
                    }
                    TapHandler {
                        onDoubleTapped: ereignis => {
                            if (flaeche.zoom > 1)
                                dialog.zoomen(1 / flaeche.zoom, 0, 0)
                            else
                                dialog.zoomen(3, ereignis.position.x - flaeche.contentX, ereignis.position.y - flaeche.contentY)
                        }
                    }
                }
            }
        }

        // Always running, shown only while needed: switched on later, the style fades the circle
        // in with an animator that the software renderer never finishes.
        BusyIndicator {
            anchors.centerIn: parent
            running: true
            visible: bild.status === Image.Loading
        }

        Rectangle {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            width: knoepfe.implicitWidth + 8
            height: knoepfe.implicitHeight + 8
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.9)

            Row {
                id: knoepfe
                anchors.centerIn: parent

                SymbolKnopf {
                    symbol: "zoom_out"
                    tipp: "Verkleinern"
                    enabled: flaeche.zoom > 1
                    onClicked: dialog.zoomen(0.5, flaeche.width / 2, flaeche.height / 2)
                }
                SymbolKnopf {
                    symbol: "zoom_in"
                    tipp: "Vergrößern"
                    enabled: flaeche.zoom < dialog.maxZoom
                    onClicked: dialog.zoomen(2, flaeche.width / 2, flaeche.height / 2)
                }
                SymbolKnopf {
                    symbol: "close"
                    tipp: "Schließen"
                    onClicked: dialog.close()
                }
            }
        }
    }
}
