import QtQuick
import Ostrel

// A section of the logbook's form: its rows read the logbook's values by JSON path and write
// every change through the screen's change path.
Abschnitt {
    required property PruefbuchBearbeitung bearbeitung
    readonly property var f: bearbeitung.felder

    function text(pfad: string): string { return f[pfad] ?? "" }
    function an(pfad: string): bool { return f[pfad] ?? false }
    function zeilen(pfad: string): var { return f[pfad] ?? [] }
    // A date as the date row takes it ("yyyy-MM-dd"), empty for none.
    function tag(pfad: string): string { return (f[pfad] ?? "").slice(0, 10) }
    function setze(pfad: string, wert: var) { bearbeitung.setzen(pfad, wert) }
    // The lines of a block that the printed form cuts (a single row marks itself, see Feldbindung).
    function zuLangeZeilen(pfad: string): var {
        const vorne = pfad + "."
        return bearbeitung.passtNicht.filter(p => p.startsWith(vorne)).map(p => Number(p.slice(vorne.length)))
    }
    // One line of a block by its position, so that the block's other lines stay as they are.
    function setzeZeile(pfad: string, index: int, wert: string) { bearbeitung.setzen(pfad + "." + index, wert) }
}
