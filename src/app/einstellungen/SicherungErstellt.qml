import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The finished backup: where it lies and what it holds, as text that can be selected and copied,
// and the way to its folder.
Dialograhmen {
    id: dialog

    property string pfad
    property string text
    signal zeigen(string pfad)

    function oeffnen(datei: string, beschreibung: string) {
        pfad = datei
        text = beschreibung
        open()
    }

    title: "Sicherung erstellt"
    width: Math.min(parent ? parent.width - 48 : 560, 560)
    closePolicy: Popup.CloseOnEscape

    header: ColumnLayout {
        spacing: 16

        Symbol {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            name: "inventory_2"
            farbe: Farben.primary
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            text: dialog.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.titel
            color: Farben.aufSurface
        }
    }

    contentItem: TextEdit {
        text: dialog.text
        readOnly: true
        selectByMouse: true
        selectByKeyboard: true
        wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
        font.pixelSize: Schrift.textGross
        color: Farben.aufSurfaceVariant
        selectionColor: Farben.primaryContainer
        selectedTextColor: Farben.aufPrimaryContainer
        Accessible.name: "Sicherung"
        Accessible.role: Accessible.StaticText
    }

    footer: Flow {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 16
        topPadding: 0

        FuellKnopf {
            text: "Fertig"
            Accessible.name: text
            onClicked: dialog.close()
        }
        SymbolRahmenKnopf {
            symbol: "folder_open"
            text: PlattformTexte.ordnerZeigen
            onClicked: {
                // The file manager opens by itself; the dialog does not wait for it.
                dialog.close()
                dialog.zeigen(dialog.pfad)
            }
        }
    }
}
