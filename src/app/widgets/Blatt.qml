import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A sheet from the bottom edge of the window with a handle, a heading and its rows. Closing it
// (Escape, a tap beside it) changes nothing.
Popup {
    id: blatt

    property string titel
    default property alias inhalt: spalte.data
    // Sliding in or out: the screen is not ready to be looked at yet.
    readonly property bool bewegt: visible && !opened

    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, 640) : 640
    x: parent ? (parent.width - width) / 2 : 0
    // Only what it draws moves: a popup that leaves the window is squeezed to fit, so its own
    // position stays put.
    property real versatz: 0
    y: parent ? parent.height - implicitHeight : 0
    modal: true
    focus: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    topPadding: 12
    bottomPadding: 24

    enter: Transition {
        NumberAnimation { property: "versatz"; from: blatt.height; to: 0; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "versatz"; from: 0; to: blatt.height; duration: 150; easing.type: Easing.InCubic }
    }

    background: Rectangle {
        transform: Translate { y: blatt.versatz }
        radius: 28
        color: Farben.surfaceContainerLow

        // Round only at the top: the sheet stands on the window's lower edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    // A child of the popup's own content item, which it fills and whose height it gives: the
    // content item is a deferred property, and the id the sheets' rows need would be one inside it.
    ColumnLayout {
        id: spalte
        anchors.fill: parent
        transform: Translate { y: blatt.versatz }
        spacing: 4

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 12
            implicitWidth: 32
            implicitHeight: 4
            radius: 2
            color: Farben.outline
        }

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            text: blatt.titel
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.blattTitel
            color: Farben.aufSurface
            Accessible.role: Accessible.Heading
        }
    }
}
