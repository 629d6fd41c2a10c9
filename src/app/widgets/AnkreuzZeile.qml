import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A tick with its text, optionally with a free text below it while ticked. `kastenHinten` puts
// the box after the text, as the report's check lists print it.
ColumnLayout {
    id: zeile

    property string titel
    property bool wert: bindung.wert ?? false
    property bool mitFreitext: false
    property string freitext
    property bool eingerueckt: false
    property bool kastenHinten: false
    signal geaendert(bool wert)
    // Bound by key: a row given `dokument` and `pfad` reads its value there and writes its
    // changes back; without them its user sets `wert` and handles `geaendert`.
    property alias dokument: bindung.dokument
    property alias pfad: bindung.pfad
    Feldbindung { id: bindung }
    onGeaendert: neu => bindung.setze(neu)
    signal freitextGeaendert(string text)

    Layout.fillWidth: true
    Layout.leftMargin: eingerueckt ? 24 : 0
    spacing: 0

    CheckBox {
        id: kasten
        Layout.fillWidth: true
        checked: zeile.wert
        text: zeile.titel
        Accessible.name: zeile.titel
        LayoutMirroring.enabled: zeile.kastenHinten
        topPadding: 2
        bottomPadding: 2
        // The document decides: the box shows the value it is handed back.
        onClicked: {
            const neu = checkState === Qt.Checked
            checked = Qt.binding(() => zeile.wert)
            zeile.geaendert(neu)
        }
        contentItem: Label {
            text: kasten.text
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.textGross
            color: Farben.aufSurface
            verticalAlignment: Text.AlignVCenter
            leftPadding: zeile.kastenHinten ? 0 : kasten.indicator.width + kasten.spacing
            rightPadding: zeile.kastenHinten ? kasten.indicator.width + kasten.spacing : 0
            horizontalAlignment: Text.AlignLeft
            LayoutMirroring.enabled: false
        }
    }

    WertFeld {
        Layout.fillWidth: true
        Layout.leftMargin: 40
        visible: zeile.mitFreitext && zeile.wert
        wert: zeile.freitext
        hinweis: "Freitext"
        onGeaendert: text => zeile.freitextGeaendert(text)
    }
}
