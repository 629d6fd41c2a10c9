import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The window's one modal dialog for Navigation's questions: a title, a text, optionally one text
// field, and buttons from left to right, the last one filled. Answers with the index of the button
// (or, with a text field, the text for the confirming button); dismissing answers nothing.
Dialograhmen {
    id: dialog

    property int anfrage: 0
    property var knoepfe: []
    property bool mitEingabe: false
    property string erklaerung
    // The filled button in the error colour, for a destructive answer.
    property bool gefahr: false
    readonly property bool opening: visible && !opened
    property bool beantwortet: false

    function zeige(nummer: int, frage: var) {
        if (dialog.visible && !dialog.beantwortet)
            Navigation.beantworten(dialog.anfrage, undefined)
        anfrage = nummer
        beantwortet = false
        title = frage.titel ?? ""
        symbol = frage.symbol ?? ""
        text.text = frage.text ?? ""
        mitEingabe = frage.eingabe ?? false
        feld.text = frage.wert ?? ""
        feld.placeholderText = frage.hinweis ?? ""
        erklaerung = frage.erklaerung ?? ""
        gefahr = frage.gefahr ?? false
        knoepfe = frage.knoepfe ?? []
        open()
        if (mitEingabe)
            feld.forceActiveFocus()
    }

    function antworte(index: int) {
        if (beantwortet)
            return
        beantwortet = true
        if (mitEingabe)
            Navigation.beantworten(anfrage, index === knoepfe.length - 1 ? feld.text : undefined)
        else
            Navigation.beantworten(anfrage, index)
        close()
    }

    width: Math.min(parent ? parent.width - 48 : 560, 560)
    focus: true
    closePolicy: Popup.CloseOnEscape
    onRejected: antworte(-1)

    onClosed: if (!beantwortet) antworte(-1)

    // A long text scrolls; the buttons below it stay where they are.
    // Content of the dialog's own content item rather than a replacement of it, so that its ids
    // leave the deferred contentItem alone.
    Flickable {
        id: rolle
        anchors.fill: parent
        implicitWidth: spalte.implicitWidth
        implicitHeight: spalte.implicitHeight
        contentWidth: width
        contentHeight: spalte.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: rolle.contentHeight > rolle.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

        ColumnLayout {
            id: spalte
            width: rolle.width
            spacing: 12

            Label {
                id: text
                Layout.fillWidth: true
                visible: text.text !== ""
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.textGross
                color: Farben.aufSurfaceVariant
            }

            TextField {
                id: feld
                Layout.fillWidth: true
                visible: dialog.mitEingabe
                Accessible.name: placeholderText !== "" ? placeholderText : dialog.title
                onAccepted: dialog.antworte(dialog.knoepfe.length - 1)
            }

            Label {
                Layout.fillWidth: true
                visible: dialog.mitEingabe && dialog.erklaerung !== ""
                text: dialog.erklaerung
                wrapMode: Text.WordWrap
                font.pixelSize: Schrift.hinweis
                color: Farben.aufSurfaceVariant
            }
        }
    }

    footer: Flow {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 16
        topPadding: 0

        // Unbound: this Qt refuses to load a bound component inside a delegate ("Cannot
        // instantiate bound component outside its creation context"). The buttons reach their
        // delegate through their creation context.
        // qmllint disable unqualified
        Repeater {
            // Right to left: the last button (the filled one) comes first.
            model: dialog.knoepfe.slice().reverse()
            delegate: Loader {
                id: knopf
                required property string modelData
                required property int index
                readonly property int knopfIndex: dialog.knoepfe.length - 1 - index
                sourceComponent: knopf.index === 0 ? gefuellt : flach
                Component {
                    id: gefuellt
                    FuellKnopf {
                        grundfarbe: dialog.gefahr ? Farben.error : Farben.primary
                        text: knopf.modelData
                        Accessible.name: knopf.modelData
                        onClicked: dialog.antworte(knopf.knopfIndex)
                    }
                }
                Component {
                    id: flach
                    Button {
                        text: knopf.modelData
                        flat: true
                        font.pixelSize: Schrift.betont
                        font.capitalization: Font.MixedCase
                        implicitHeight: 52
                        Accessible.name: knopf.modelData
                        onClicked: dialog.antworte(knopf.knopfIndex)
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
