import QtQuick
import Ostrel

// The app-bar actions of a preview: print and save the document shown.
Row {
    id: knoepfe

    property PdfVorschau vorschau
    property bool moeglich: false

    spacing: 4

    SymbolKnopf {
        symbol: "print"
        tipp: "Drucken"
        farbe: Farben.aufPrimaryContainer
        enabled: knoepfe.moeglich
        onClicked: knoepfe.vorschau.drucken()
    }
    SymbolKnopf {
        symbol: "save"
        tipp: "Speichern unter"
        farbe: Farben.aufPrimaryContainer
        enabled: knoepfe.moeglich
        onClicked: knoepfe.vorschau.speichernUnter()
    }
}
