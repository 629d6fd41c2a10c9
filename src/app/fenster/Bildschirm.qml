import QtQuick
import QtQuick.Controls

// A screen of the window's stack, and all the window asks of it: every screen is one of these and
// declares only what differs from a screen that has nothing to say.
Page {
    id: bildschirm

    // Whether everything shown has loaded and nothing moves any more; the screenshot waits for it.
    property bool bereit: true

    // A screen that answers its caller (the review, a drawing) ends with its result.
    signal fertig(var ergebnis)

    // The back action: the screen's own handling (save first, ask first) or simply leaving it.
    function zurueck() {
        bildschirm.StackView.view.pop()
    }

    // The keyboard's Ctrl+S, Ctrl+P, Ctrl+F and Ctrl+N; a screen without the action ignores the key.
    function speichernAktion() {}
    function pdfAktion() {}
    function sucheAktion() {}
    function neuAktion() {}
}
