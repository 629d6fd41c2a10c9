import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A group of settings: its heading in the primary colour above one card that holds its rows.
ColumnLayout {
    id: gruppe

    property string titel
    default property alias zeilen: karteInhalt.data

    Layout.fillWidth: true
    Layout.topMargin: 8
    spacing: 8

    Label {
        Layout.leftMargin: 4
        text: gruppe.titel
        font.pixelSize: Schrift.text
        font.weight: Font.DemiBold
        color: Farben.primary
        Accessible.role: Accessible.Heading
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: karteInhalt.implicitHeight
        radius: 12
        color: Farben.surfaceContainerLow
        border.width: 1
        border.color: Farben.outlineVariant
        // The rows' pressed colour stays inside the rounded corners.
        clip: true

        ColumnLayout {
            id: karteInhalt
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0
        }
    }
}
