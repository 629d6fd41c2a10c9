pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrel

// The application window: title, look, the stack of screens with the home screen first, and the
// window's side of Navigation: pushed screens, questions and the message bar. The file dialogs are
// the platform's, opened by Navigation itself.
ApplicationWindow {
    id: app

    // Whether the topmost screen has loaded what it shows and nothing moves any more; the
    // screenshot waits for it.
    readonly property bool bereit: app.oberster !== null && !stapel.busy && app.oberster.bereit
                                   && !Navigation.dateiwahlOffen
    // The topmost screen, a Bildschirm. Untyped: a cast to a QML type does not compile ahead of
    // time in this Qt, and StackView hands out a plain Item.
    readonly property var oberster: stapel.currentItem
    property alias stapel: stapel
    property alias rueckfrage: rueckfrage
    property alias meldungsleiste: meldungsleiste
    // Set once every open document has been saved; then the window may really close.
    property bool darfSchliessen: false

    title: "Ostrel Prüfbuch"
    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    color: Farben.surface

    Material.theme: Material.Light
    Material.primary: Farben.primary
    Material.accent: Farben.primary
    Material.background: Farben.surface
    Material.foreground: Farben.aufSurface

    function oeffne(anfrage: int, bildschirm: string, eigenschaften: var) {
        // A screen is named by its feature folder, which stands beside this one; a whole URL (a
        // test's own page) is taken as it is.
        const url = bildschirm.includes(":") ? bildschirm : Qt.resolvedUrl("../" + bildschirm)
        const seite = stapel.push(url, eigenschaften)
        if (!seite) {
            Navigation.beantworten(anfrage, undefined)
            return
        }
        seite.StackView.removed.connect(() => Navigation.beantworten(anfrage, undefined))
        seite.fertig.connect(ergebnis => {
            Navigation.beantworten(anfrage, ergebnis)
            if (stapel.currentItem === seite)
                stapel.pop()
        })
    }

    // The screenshot tour's way back: every screen above the home screen gone at once.
    function zurStartseite() {
        rueckfrage.close()
        meldungsleiste.visible = false
        stapel.pop(null, StackView.Immediate)
    }

    // The back action: the screen's own handling (save, then close) or a plain pop.
    function zurueck() {
        if (rueckfrage.visible) {
            rueckfrage.reject()
            return
        }
        const seite = app.oberster
        if (!seite || stapel.depth <= 1 || stapel.busy)
            return
        seite.zurueck()
    }

    // The screen the keyboard's actions go to: the topmost, unless a question covers it.
    function oben(): var {
        return rueckfrage.visible ? null : app.oberster
    }

    onClosing: close => {
        if (app.darfSchliessen)
            return
        close.accepted = false
        Navigation.schliessenAnfragen()
    }

    Connections {
        target: Navigation
        function onBildschirmGewuenscht(anfrage: int, bildschirm: string, eigenschaften: var) {
            app.oeffne(anfrage, bildschirm, eigenschaften)
        }
        function onFrageGewuenscht(anfrage: int, frage: var) {
            rueckfrage.zeige(anfrage, frage)
        }
        function onMeldung(text: string, dauerMs: int) {
            meldungsleiste.zeige(text, dauerMs)
        }
        function onZurueckGewuenscht() {
            app.zurueck()
        }
        function onSchliessenErlaubt() {
            app.darfSchliessen = true
            app.close()
        }
    }

    StackView {
        id: stapel
        anchors.fill: parent
        initialItem: StartScreen {}
    }

    // The platform's back key is Alt+Left on Linux and Windows as well: the same key twice in one
    // shortcut counts as ambiguous, and back must work all the same.
    Shortcut {
        // The linter of Qt 6.4 does not know StandardKey; the shortcut works.
        sequences: [StandardKey.Back, "Esc", "Alt+Left"] // qmllint disable unqualified
        onActivated: app.zurueck()
        onActivatedAmbiguously: app.zurueck()
    }
    Shortcut { sequence: StandardKey.Save; onActivated: app.oben()?.speichernAktion() } // qmllint disable unqualified
    Shortcut { sequence: StandardKey.Print; onActivated: app.oben()?.pdfAktion() } // qmllint disable unqualified
    Shortcut { sequence: StandardKey.Find; onActivated: app.oben()?.sucheAktion() } // qmllint disable unqualified
    Shortcut { sequence: StandardKey.New; onActivated: app.oben()?.neuAktion() } // qmllint disable unqualified

    Rueckfrage {
        id: rueckfrage
    }

    Meldungsleiste {
        id: meldungsleiste
        z: 100
    }
}
