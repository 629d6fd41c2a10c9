import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The field for a new access key: its characters hidden as "•" unless shown with the eye button,
// no spelling correction and no word suggestions, so that the key is not learnt by a keyboard.
ColumnLayout {
    id: feld

    property string titel
    property string hinweis
    property bool zeigen: false
    signal geaendert(string text)

    function leeren() {
        eingabe.clear()
    }

    Layout.fillWidth: true
    spacing: 2

    Label {
        Layout.fillWidth: true
        text: feld.titel
        font.pixelSize: Schrift.klein
        color: eingabe.activeFocus ? Farben.primary : Farben.aufSurfaceVariant
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: Math.max(44, eingabe.implicitHeight + 8)
        radius: 6
        color: Farben.karte
        border.width: eingabe.activeFocus ? 2 : 1
        border.color: eingabe.activeFocus ? Farben.primary : Farben.outline

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 2
            spacing: 6

            TextField {
                id: eingabe
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                placeholderText: feld.hinweis
                echoMode: feld.zeigen ? TextInput.Normal : TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
                                  | (feld.zeigen ? Qt.ImhNone : Qt.ImhHiddenText)
                font.pixelSize: Schrift.betont
                leftPadding: 0
                rightPadding: 0
                topPadding: 8
                bottomPadding: 8
                background: null
                selectByMouse: true
                Accessible.name: feld.titel
                onTextChanged: feld.geaendert(text)
            }

            SymbolKnopf {
                symbol: feld.zeigen ? "visibility_off" : "visibility"
                tipp: feld.zeigen ? "Verbergen" : "Anzeigen"
                focusPolicy: Qt.TabFocus
                onClicked: feld.zeigen = !feld.zeigen
            }
        }
    }
}
