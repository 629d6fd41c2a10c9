import QtQuick
import QtQuick.Controls
import Ostrel

// "Übernehmen" of the drawing screens: the filled main button with a check mark before its text.
FuellKnopf {
    id: knopf

    text: "Übernehmen"
    Accessible.name: text

    readonly property color schrift: knopf.enabled ? Farben.aufPrimary : Farben.gesperrt

    // The row's own size, read without an id so that the contentItem stays deferred.
    contentItem: Item {
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height

        Row {
            anchors.centerIn: parent
            spacing: 8

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "check"
                groesse: 20
                farbe: knopf.schrift
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: knopf.text
                font: knopf.font
                color: knopf.schrift
            }
        }
    }
}
