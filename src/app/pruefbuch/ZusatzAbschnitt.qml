pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// Nameplate values without a field on the form, read-only, kept so that nothing is lost.
PruefbuchAbschnitt {
    id: s

    visible: s.bearbeitung.zusatz.length > 0
    titel: "Weitere Angaben vom Typenschild (" + s.bearbeitung.zusatz.length + ")"
    untertitel: "Nicht im Formular, nur in den Stammdaten"
    hinweis: "Diese Werte stehen auf dem Schild, haben im Prüfbuch aber kein Feld. Sie werden mitgeführt, damit nichts verloren geht."

    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 12
        rowSpacing: 6

        Repeater {
            // Label and value of each entry, two cells a row.
            model: s.bearbeitung.zusatz.length * 2
            delegate: Label {
                required property int index
                readonly property var eintrag: s.bearbeitung.zusatz[Math.floor(index / 2)] ?? ({})
                readonly property bool istLabel: index % 2 === 0
                Layout.preferredWidth: istLabel ? 160 : -1
                Layout.fillWidth: !istLabel
                Layout.alignment: Qt.AlignTop
                text: (istLabel ? eintrag.label : eintrag.wert) ?? ""
                wrapMode: Text.WordWrap
                font.pixelSize: istLabel ? Schrift.hinweis : Schrift.text
                color: istLabel ? Farben.aufSurfaceVariant : Farben.aufSurface
            }
        }
    }
}
