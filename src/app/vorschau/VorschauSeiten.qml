pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The pages of a PDF file one below the other, centred and at most `maxSeitenBreite` logical
// pixels wide. In place of the pages: a progress indicator while the document is being made, or
// the sentence of a failure with a way to try again.
Item {
    id: ansicht

    // The file to show; empty while there is none.
    property url quelle
    // Why there is no document (German sentence); empty otherwise.
    property string fehler
    // The document is being made.
    property bool arbeitet: false
    property string arbeitetText: ""
    // The file is a first look while the rest is made: shown plainly, the progress below it.
    property bool vorab: false
    property real maxSeitenBreite: 620
    // Every page the view has laid out is drawn.
    readonly property bool gezeichnet: seitenZahl > 0 && liste.angelegt > 0 && liste.gezeichnet === liste.angelegt
    readonly property string anzeigeFehler: fehler !== "" ? fehler
                                           : String(quelle) !== "" && dokument.bereit && dokument.fehler
                                             ? "Die Vorschau lässt sich nicht anzeigen: Die PDF-Datei ist nicht lesbar." : ""
    readonly property int seitenZahl: dokument.anzahl
    onQuelleChanged: {
        liste.angelegt = 0
        liste.gezeichnet = 0
    }
    // Asks the owner to make the document again.
    signal erneut()

    // Page count and sizes, read off the UI thread.
    PdfSeiten {
        id: dokument
        quelle: ansicht.quelle
    }

    ListView {
        id: liste

        // Delegates made for the current file, and how many of them show their page. A list can
        // be rebuilt several times while one file loads; each delegate counts itself in and out.
        property int angelegt: 0
        property int gezeichnet: 0
        readonly property real seitenBreite: Math.max(0, Math.min(ansicht.maxSeitenBreite, width - 32))

        anchors.fill: parent
        visible: ansicht.anzeigeFehler === "" && String(ansicht.quelle) !== ""
        opacity: ansicht.arbeitet && !ansicht.vorab ? 0.4 : 1
        clip: true
        spacing: 16
        topMargin: 16
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        model: String(ansicht.quelle) !== "" ? ansicht.seitenZahl : 0

        delegate: Item {
            id: blatt

            required property int index
            // The file this delegate was made for; set once.
            property string fuer: ""
            readonly property bool fertig: bild.fertig
            readonly property size punkte: index < dokument.anzahl ? dokument.groesse(index) : Qt.size(0, 0)

            width: ListView.view.width
            height: papier.height

            Component.onCompleted: {
                fuer = String(ansicht.quelle)
                liste.angelegt += 1
                if (fertig)
                    liste.gezeichnet += 1
            }
            Component.onDestruction: {
                if (fuer !== String(ansicht.quelle))
                    return
                liste.angelegt -= 1
                if (fertig)
                    liste.gezeichnet -= 1
            }
            onFertigChanged: {
                if (fuer === String(ansicht.quelle))
                    liste.gezeichnet += fertig ? 1 : -1
            }

            Rectangle {
                id: papier
                x: (blatt.width - width) / 2
                width: liste.seitenBreite
                height: blatt.punkte.width > 0 ? width * blatt.punkte.height / blatt.punkte.width : width * 1.414
                color: Farben.papier
                border.width: 1
                border.color: Farben.outlineVariant

                PdfSeitenBild {
                    id: bild
                    anchors.fill: parent
                    anchors.margins: 1
                    quelle: blatt.fuer
                    seite: blatt.index
                }
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 12
        visible: ansicht.arbeitet && !ansicht.vorab && (!liste.visible || liste.count === 0)

        // Running from the start and shown with its column: switched on later, the style fades
        // the circle in with an animator that the software renderer never finishes.
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: true
        }
        Label {
            Layout.fillWidth: true
            visible: ansicht.arbeitetText !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: ansicht.arbeitetText
            color: Farben.aufSurfaceVariant
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: true
        visible: ansicht.arbeitet && !ansicht.vorab && liste.visible && liste.count > 0
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: fortschritt.implicitHeight + 16
        visible: ansicht.arbeitet && ansicht.vorab && liste.visible
        color: Farben.surfaceContainer

        RowLayout {
            id: fortschritt
            anchors.centerIn: parent
            spacing: 12

            BusyIndicator {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                running: true
            }
            Label {
                text: ansicht.arbeitetText
                color: Farben.aufSurfaceVariant
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: 16
        visible: ansicht.anzeigeFehler !== "" && !ansicht.arbeitet

        Symbol {
            Layout.alignment: Qt.AlignHCenter
            name: "error"
            groesse: 48
            farbe: Farben.error
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: ansicht.anzeigeFehler
            font.pixelSize: Schrift.betont
            color: Farben.aufSurface
        }
        RahmenKnopf {
            Layout.alignment: Qt.AlignHCenter
            text: "Erneut versuchen"
            Accessible.name: text
            onClicked: ansicht.erneut()
        }
    }
}
