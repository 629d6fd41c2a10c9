pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The technician's desk: every report and logbook on this device, newest change first.
Page {
    id: seite

    required property Meldungsleiste meldungen
    readonly property bool geladen: !dokumente.loading

    background: Rectangle { color: Farben.surface }

    header: ToolBar {
        height: 64
        background: Rectangle {
            color: Farben.primaryContainer
        }

        Label {
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            text: "Prüfungen"
            font.pixelSize: 22
            color: Farben.aufPrimaryContainer
        }
    }

    DokumenteModel {
        id: dokumente
        onLadenFehlgeschlagen: meldung => seite.meldungen.zeige("Die Prüfungen lassen sich nicht lesen: " + meldung)
    }

    Component.onCompleted: dokumente.laden()

    BusyIndicator {
        anchors.centerIn: parent
        running: dokumente.loading
        visible: running
    }

    InhaltsBreite {
        anchors.fill: parent
        visible: !dokumente.loading

        ListView {
            anchors.fill: parent
            clip: true
            model: dokumente
            spacing: 8
            topMargin: 16
            bottomMargin: 24
            leftMargin: 16
            rightMargin: 16
            ScrollBar.vertical: ScrollBar {}

            // Pull-to-refresh: reading again picks up what a sync or another program stored.
            onDragEnded: if (contentY < originY - 80) dokumente.laden()

            delegate: DokumentKachel {
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            }
        }

        ColumnLayout {
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 16
            visible: dokumente.anzahl === 0 && dokumente.fehler === ""

            Symbol {
                Layout.alignment: Qt.AlignHCenter
                name: "leer"
                groesse: 56
                farbe: Farben.outline
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Noch keine Prüfung erfasst"
                font.pixelSize: 22
                color: Farben.aufSurface
            }
        }

        ColumnLayout {
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 16
            visible: dokumente.anzahl === 0 && dokumente.fehler !== ""

            Symbol {
                Layout.alignment: Qt.AlignHCenter
                name: "fehler"
                groesse: 56
                farbe: Farben.error
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Die Prüfungen ließen sich nicht lesen."
                font.pixelSize: 22
                color: Farben.aufSurface
            }
            FuellKnopf {
                Layout.alignment: Qt.AlignHCenter
                text: "Erneut versuchen"
                onClicked: dokumente.laden()
            }
        }
    }
}
