import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A row of the settings: an icon on a tinted square, title and subtitle, and at the end the
// row's own element, else a chevron when the row leads somewhere.
ItemDelegate {
    id: zeile

    property string symbol
    property string titel
    property string untertitel
    // The error colour for the icon: something here needs the technician.
    property bool warnung: false
    // Whether a tap does something; the row looks the same either way.
    property bool tippbar: true
    // A small progress circle at the end instead of the chevron: the row's work runs.
    property bool beschaeftigt: false
    readonly property color symbolFarbe: warnung ? Farben.error : Farben.primary

    Layout.fillWidth: true
    enabled: tippbar
    text: titel
    Accessible.name: titel
    Accessible.description: untertitel
    focusPolicy: tippbar ? Qt.StrongFocus : Qt.NoFocus
    topInset: 0
    bottomInset: 0
    leftPadding: 16
    rightPadding: 12
    topPadding: 12
    bottomPadding: 12
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        color: zeile.down ? Farben.surfaceVariant : zeile.hovered ? Farben.surfaceContainer : "transparent"
        border.width: zeile.visualFocus ? 2 : 0
        border.color: Farben.primary
    }

    contentItem: RowLayout {
        spacing: 16

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 40
            implicitHeight: 40
            radius: 12
            color: Qt.rgba(zeile.symbolFarbe.r, zeile.symbolFarbe.g, zeile.symbolFarbe.b, 0.12)

            Symbol {
                anchors.centerIn: parent
                name: zeile.symbol
                farbe: zeile.symbolFarbe
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: zeile.titel
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.betont
                color: Farben.aufSurface
            }
            Label {
                Layout.fillWidth: true
                visible: zeile.untertitel !== ""
                text: zeile.untertitel
                // A path has no blanks to break at.
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                font.pixelSize: Schrift.text
                color: zeile.warnung ? Farben.error : Farben.aufSurfaceVariant
            }
        }

        BusyIndicator {
            Layout.alignment: Qt.AlignVCenter
            visible: zeile.beschaeftigt
            running: true
            padding: 0
            implicitWidth: 24
            implicitHeight: 24
        }

        Symbol {
            Layout.alignment: Qt.AlignVCenter
            visible: zeile.tippbar && !zeile.beschaeftigt
            name: "chevron_right"
            farbe: Farben.aufSurfaceVariant
        }
    }
}
