// Not "pragma ComponentBehavior: Bound": this Qt's ListView creates its header in a context of
// its own, which a bound component refuses ("Cannot instantiate bound component outside its
// creation context").
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.qmlmodels
import Ostrel

// The technician's desk: every report and logbook on this device, grouped by operator and series,
// with the standing notices, the quick actions, search, and creating and deleting documents.
Bildschirm {
    id: seite

    // Loaded, and the sheet (if any) has finished sliding in.
    bereit: !startseite.dokumente.laedt && !formularAuswahl.bewegt && !faelligBlatt.bewegt
    // The content column: at most 760 wide, with a margin on narrow screens.
    readonly property real spalte: Math.min(width, 760) - 32
    // Set while another screen covers this one; on its return the lists are read again.
    property bool verdeckt: false

    function sucheAktion() {
        const kopf = liste.headerItem as StartKopf
        if (!kopf || startseite.dokumente.anzahl === 0)
            return
        liste.positionViewAtBeginning()
        kopf.sucheFokussieren()
    }

    // Reads the folder again, as pulling the list down does.
    function neuLaden() {
        startseite.aktualisieren()
    }

    function neuAktion() {
        formularAuswahl.open()
    }

    // The view of the due doors, as the card opens it.
    function faelligZeigen() {
        faelligBlatt.open()
    }

    function mehrZeigen(dokumentId: string, knopf: Item) {
        mehrMenue.dokumentId = dokumentId
        const ort = knopf.mapToItem(mehrMenue.parent, 0, knopf.height)
        mehrMenue.x = ort.x + knopf.width - mehrMenue.width
        mehrMenue.y = ort.y
        mehrMenue.open()
    }

    background: Rectangle { color: Farben.surface }

    header: ToolBar {
        height: 64
        background: Rectangle { color: Farben.primaryContainer }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 16

            // The word mark is drawn on white; a small white plate keeps it as the firm prints it.
            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: logo.width + 12
                implicitHeight: logo.height + 8
                radius: 6
                color: Farben.papier

                Image {
                    id: logo
                    anchors.centerIn: parent
                    height: 32
                    width: implicitHeight > 0 ? Math.round(implicitWidth * 32 / implicitHeight) : 0
                    source: "qrc:/assets/logo_ostrel.jpg"
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                    Accessible.ignored: true
                }
            }

            Label {
                Layout.fillWidth: true
                text: "Prüfungen"
                elide: Text.ElideRight
                font.pixelSize: Schrift.titel
                color: Farben.aufPrimaryContainer
            }

            SymbolKnopf {
                symbol: "settings"
                tipp: "Einstellungen"
                farbe: Farben.aufPrimaryContainer
                punkt: startseite.einstellungenPunkt
                onClicked: startseite.einstellungen()
            }
        }
    }

    Startseite {
        id: startseite
    }

    Connections {
        target: startseite.dokumente
        function onLadenFehlgeschlagen(meldung: string) {
            Navigation.melden("Die Prüfungen lassen sich nicht lesen: " + meldung)
        }
    }

    Component.onCompleted: startseite.starten()
    StackView.onDeactivated: seite.verdeckt = true
    StackView.onActivated: {
        if (seite.verdeckt) {
            seite.verdeckt = false
            startseite.aktualisieren()
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        // Running from the start, shown while loading: under the software renderer a circle
        // started later stays unseen.
        running: true
        visible: startseite.dokumente.laedt
    }

    // Pulling the list down past its top reads the folder again (what a sync or another program
    // stored); the arrow shows how far it is pulled.
    Symbol {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        z: 1
        visible: liste.verticalOvershoot < -8
        opacity: Math.min(1, -liste.verticalOvershoot / 80)
        rotation: Math.min(180, -liste.verticalOvershoot * 2.25)
        name: "refresh"
        groesse: 28
        farbe: Farben.primary
    }

    ListView {
        id: liste

        // Moves the keyboard's current row to the next row that can be acted on (a tile, or a
        // series with its collective PDF), skipping headings.
        function schritt(richtung: int) {
            for (let i = currentIndex + richtung; i >= 0 && i < count; i += richtung) {
                if (startseite.dokumente.bedienbar(i)) {
                    currentIndex = i
                    positionViewAtIndex(i, ListView.Contain)
                    return
                }
            }
        }

        function betreten() {
            if (currentIndex < 0 || !startseite.dokumente.bedienbar(currentIndex)) {
                currentIndex = -1
                schritt(1)
            } else {
                positionViewAtIndex(currentIndex, ListView.Contain)
            }
            forceActiveFocus(Qt.TabFocusReason)
        }

        anchors.fill: parent
        visible: !startseite.dokumente.laedt
        clip: true
        model: startseite.dokumente
        bottomMargin: 96
        keyNavigationEnabled: false
        activeFocusOnTab: false
        ScrollBar.vertical: ScrollBar {}

        onDragEnded: if (verticalOvershoot < -80) startseite.aktualisieren()

        Keys.onDownPressed: schritt(1)
        Keys.onUpPressed: schritt(-1)
        Keys.onTabPressed: neuKnopf.forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: (liste.headerItem as StartKopf)?.sucheFokussieren()
        Keys.onPressed: ereignis => {
            const zeile = liste.itemAtIndex(liste.currentIndex)
            if (!zeile)
                return
            const taste = ereignis.key
            if (taste === Qt.Key_Return || taste === Qt.Key_Enter || taste === Qt.Key_Space) {
                zeile.aktivieren()
                ereignis.accepted = true
                return
            }
            const kachel = zeile.dokumentId !== undefined ? zeile : null
            if (!kachel)
                return
            if (taste === Qt.Key_Menu) {
                kachel.mehr(kachel.mehrKnopf)
                ereignis.accepted = true
            } else if (ereignis.key === Qt.Key_Delete) {
                startseite.loeschen(kachel.dokumentId)
                ereignis.accepted = true
            }
        }

        // Unbound, see the top of this file: the header and the delegates reach the screen's ids
        // through their creation context.
        // qmllint disable unqualified
        header: StartKopf {
            width: liste.width
            breite: seite.spalte
            modell: startseite
            onNeuGewuenscht: formularAuswahl.open()
            onFaelligGewuenscht: faelligBlatt.open()
            onZurListe: liste.betreten()
            onWeiter: neuKnopf.forceActiveFocus(Qt.TabFocusReason)
        }

        delegate: DelegateChooser {
            role: "art"

            DelegateChoice {
                roleValue: "gruppe"
                GruppenKopf {
                    breite: seite.spalte
                }
            }
            DelegateChoice {
                roleValue: "serie"
                SerienKopf {
                    breite: seite.spalte
                    onSammelPdfGewuenscht: startseite.sammelPdf(protokollIds)
                }
            }
            DelegateChoice {
                roleValue: "kachel"
                DokumentKachel {
                    breite: seite.spalte
                    onGeoeffnet: startseite.oeffnen(dokumentId)
                    onMehr: knopf => seite.mehrZeigen(dokumentId, knopf)
                }
            }
            DelegateChoice {
                roleValue: "kompakt"
                DokumentKachel {
                    breite: seite.spalte
                    onGeoeffnet: startseite.oeffnen(dokumentId)
                    onMehr: knopf => seite.mehrZeigen(dokumentId, knopf)
                }
            }
        }
        // qmllint enable unqualified
    }

    // The add button: extended with its text, at the bottom right above the list.
    AbstractButton {
        id: neuKnopf
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        visible: !startseite.dokumente.laedt
        text: "Neue Prüfung"
        Accessible.name: text
        focusPolicy: Qt.StrongFocus
        padding: 16
        leftPadding: 16
        rightPadding: 20
        implicitHeight: 56
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        onClicked: formularAuswahl.open()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        contentItem: RowLayout {
            spacing: 12
            Symbol {
                name: "add"
                farbe: Farben.aufPrimaryContainer
            }
            Label {
                text: neuKnopf.text
                font.pixelSize: Schrift.betont
                font.weight: Font.DemiBold
                color: Farben.aufPrimaryContainer
            }
        }

        background: Item {
            // A soft offset shade in place of an elevation shadow, drawn by every backend.
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 3
                anchors.bottomMargin: -3
                radius: 16
                color: Qt.rgba(0, 0, 0, 0.16)
            }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: neuKnopf.down ? Qt.darker(Farben.primaryContainer, 1.12)
                     : neuKnopf.hovered ? Qt.darker(Farben.primaryContainer, 1.05)
                     : Farben.primaryContainer
                border.width: neuKnopf.visualFocus ? 2 : 0
                border.color: Farben.primary
            }
        }
    }

    Menu {
        id: mehrMenue
        property string dokumentId

        background: Rectangle {
            implicitWidth: 260
            implicitHeight: 48
            radius: 8
            color: Farben.surfaceContainer
            border.width: 1
            border.color: Farben.outlineVariant
        }

        MenuItem {
            text: "Folgeprüfung anlegen"
            Accessible.name: text
            onTriggered: startseite.folgepruefung(mehrMenue.dokumentId)
        }
        MenuItem {
            text: "Löschen"
            Accessible.name: text
            onTriggered: startseite.loeschen(mehrMenue.dokumentId)
        }
    }

    FaelligBlatt {
        id: faelligBlatt
        zeilen: startseite.dokumente.faelligZeilen
        onOeffnen: id => startseite.oeffnen(id)
        onFolgepruefung: id => startseite.folgepruefung(id)
    }

    FormularAuswahl {
        id: formularAuswahl
        formulare: startseite.formulare
        onGewaehlt: name => startseite.anlegen(name)
    }
}
