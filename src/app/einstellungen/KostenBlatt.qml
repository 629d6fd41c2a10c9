pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// What the automatic reading has cost so far, as counted on every device that syncs, and the
// estimated credit left.
Blatt {
    id: blatt

    // {label, wert, fett} per row; {trenner: true} for the line before the credit.
    property var zeilen: []
    property string hinweis

    titel: "Was hat das Auslesen bisher gekostet?"

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.topMargin: 12
        spacing: 8

        // A positioner, not a layout: rows made while the sheet is closed are placed when it opens.
        Column {
            id: reihen
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: blatt.zeilen

                delegate: Item {
                    id: eintrag
                    required property var modelData
                    readonly property bool trenner: modelData.trenner ?? false
                    width: reihen.width
                    height: trenner ? 9 : Math.max(label.implicitHeight, wert.implicitHeight)

                    Rectangle {
                        visible: eintrag.trenner
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 1
                        color: Farben.outlineVariant
                    }
                    Label {
                        id: label
                        visible: !eintrag.trenner
                        anchors.left: parent.left
                        anchors.right: wert.left
                        anchors.rightMargin: 16
                        text: eintrag.modelData.label ?? ""
                        wrapMode: Text.WordWrap
                        font.pixelSize: Schrift.textGross
                        color: Farben.aufSurfaceVariant
                    }
                    Label {
                        id: wert
                        visible: !eintrag.trenner
                        anchors.right: parent.right
                        text: eintrag.modelData.wert ?? ""
                        font.pixelSize: Schrift.textGross
                        font.weight: eintrag.modelData.fett ? Font.Bold : Font.Normal
                        color: Farben.aufSurface
                    }
                }
            }
        }

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: blatt.hinweis
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.hinweis
            color: Farben.aufSurfaceVariant
        }
    }
}
