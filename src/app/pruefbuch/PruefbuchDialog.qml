import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A dialog of the logbook screen in the look of the window's questions: an icon before the title,
// the content, and the buttons of `knoepfe` from left to right with the last one filled.
// `gewaehlt` tells which button was pressed; every button closes the dialog.
Dialograhmen {
    id: dialog

    property string symbol
    property var knoepfe: []
    // Opening or closing: what it shows is not settled yet.
    readonly property bool bewegt: (visible && !opened) || (enter && enter.running) || (exit && exit.running)
    signal gewaehlt(int knopf)

    width: Math.min(parent ? parent.width - 48 : 560, 560)
    height: Math.min(implicitHeight, parent ? parent.height - 48 : implicitHeight)
    focus: true
    closePolicy: Popup.CloseOnEscape

    header: RowLayout {
        spacing: 12
        Symbol {
            Layout.leftMargin: 24
            Layout.topMargin: 24
            visible: dialog.symbol !== ""
            name: dialog.symbol
            farbe: Farben.primary
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: dialog.symbol !== "" ? 0 : 24
            Layout.topMargin: 24
            Layout.rightMargin: 24
            text: dialog.title
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.titel
            color: Farben.aufSurface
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
            model: dialog.knoepfe.length
            delegate: Loader {
                id: lader
                required property int index
                readonly property int knopf: dialog.knoepfe.length - 1 - index
                sourceComponent: index === 0 ? gefuellt : flach
                Component {
                    id: gefuellt
                    FuellKnopf {
                        text: dialog.knoepfe[lader.knopf]
                        Accessible.name: text
                        onClicked: { dialog.gewaehlt(lader.knopf); dialog.close() }
                    }
                }
                Component {
                    id: flach
                    Button {
                        text: dialog.knoepfe[lader.knopf]
                        Accessible.name: text
                        flat: true
                        font.pixelSize: Schrift.betont
                        font.capitalization: Font.MixedCase
                        implicitHeight: 52
                        onClicked: { dialog.gewaehlt(lader.knopf); dialog.close() }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
