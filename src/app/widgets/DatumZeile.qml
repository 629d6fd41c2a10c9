import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A date as the forms print it, chosen in a calendar from 1 January 2000 to a year from today.
ColumnLayout {
    id: zeile

    property string titel
    // The date as "yyyy-MM-dd", empty for none.
    property string datum
    signal geaendert(string datum)

    Layout.fillWidth: true
    spacing: 2

    function _alsDatum(text: string): date {
        const teile = text.split("-")
        return new Date(Number(teile[0]), Number(teile[1]) - 1, Number(teile[2]))
    }

    Label {
        text: zeile.titel
        font.pixelSize: Schrift.klein
        color: Farben.aufSurfaceVariant
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 44
        radius: 6
        color: Farben.karte
        border.width: 1
        border.color: Farben.outline

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            spacing: 6
            Label {
                Layout.fillWidth: true
                text: zeile.datum === "" ? "nicht gesetzt"
                                         : Qt.formatDate(zeile._alsDatum(zeile.datum), "dd.MM.yyyy")
                font.pixelSize: Schrift.betont
                color: zeile.datum === "" ? Farben.aufSurfaceVariant : Farben.aufSurface
            }
            SymbolKnopf {
                symbol: "calendar_today"
                tipp: zeile.titel + " wählen"
                // The date row's only control: it is the field.
                imTabKreis: true
                onClicked: wahl.oeffnen(zeile.datum === "" ? new Date() : zeile._alsDatum(zeile.datum))
            }
        }
    }

    DatumWahl {
        id: wahl
        onGewaehlt: tag => zeile.geaendert(Qt.formatDate(tag, "yyyy-MM-dd"))
    }
}
