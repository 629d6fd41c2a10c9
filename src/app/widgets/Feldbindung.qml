import QtQuick
import Ostrel

// A form row bound to its document by one JSON path: the value stored there, whether the printed
// form cuts it, and the way back for the row's changes. Without a document the row is unbound and
// takes its value from its user.
QtObject {
    property DokumentBearbeitung dokument: null
    property string pfad

    readonly property bool gebunden: dokument !== null && pfad !== ""
    readonly property var wert: gebunden ? dokument.felder[pfad] : undefined
    readonly property bool passtNicht: gebunden && Array.from(dokument.passtNicht).includes(pfad)

    function setze(neu: var) {
        if (gebunden)
            dokument.setzen(pfad, neu)
    }
}
