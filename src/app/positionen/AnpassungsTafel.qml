pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The adjustment panel of the selected field: its label, its position as text, the arrow buttons
// with their step, and the sliders for type size and width.
Rectangle {
    id: tafel

    property PositionenEditorModel modell

    readonly property var schritte: [
        { name: "fein", wert: 0.0005 },
        { name: "mittel", wert: 0.002 },
        { name: "grob", wert: 0.01 }
    ]
    readonly property var pfeile: [
        { symbol: "arrow_back", tipp: "Nach links", x: -1, y: 0 },
        { symbol: "arrow_upward", tipp: "Nach oben", x: 0, y: -1 },
        { symbol: "arrow_downward", tipp: "Nach unten", x: 0, y: 1 },
        { symbol: "arrow_forward", tipp: "Nach rechts", x: 1, y: 0 }
    ]

    function zahl(wert: real, stellen: int): string {
        return Number(wert).toLocaleString(Qt.locale(), "f", stellen)
    }

    implicitHeight: spalte.implicitHeight + 8 + 12
    radius: 16
    color: Farben.surfaceContainerLow
    border.width: 1
    border.color: Farben.outlineVariant

    // Clicks on the panel stay on the panel, never reach the page below.
    MouseArea { anchors.fill: parent }

    ColumnLayout {
        id: spalte
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: tafel.modell.auswahlBezeichnung
                elide: Text.ElideRight
                font.pixelSize: Schrift.betont
                font.weight: Font.DemiBold
                color: Farben.aufSurface
            }
            Button {
                id: zurueckKnopf
                visible: tafel.modell.auswahlGeaendert
                flat: true
                text: "Feld zurück"
                Accessible.name: text
                font.pixelSize: Schrift.text
                font.capitalization: Font.MixedCase
                leftPadding: 8
                rightPadding: 12
                onClicked: tafel.modell.feldZurueck()
                contentItem: Row {
                    spacing: 6
                    Symbol {
                        name: "undo"
                        groesse: 18
                        farbe: Farben.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: zurueckKnopf.text
                        font: zurueckKnopf.font
                        color: Farben.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            SymbolKnopf {
                symbol: "close"
                tipp: "Auswahl aufheben"
                onClicked: tafel.modell.abwaehlen()
            }
        }

        Label {
            text: tafel.modell.auswahlText
            font.family: "monospace"
            font.pixelSize: Schrift.text
            color: Farben.aufSurfaceVariant
        }

        Flow {
            Layout.fillWidth: true
            spacing: 0

            Row {
                Repeater {
                    model: tafel.pfeile
                    delegate: SymbolKnopf {
                        required property var modelData
                        implicitWidth: 44
                        symbol: modelData.symbol
                        tipp: modelData.tipp
                        autoRepeat: true
                        onClicked: tafel.modell.schieben(modelData.x, modelData.y)
                    }
                }
            }

            Item { width: 16; height: 48 }

            Row {
                height: 48
                spacing: 4

                Repeater {
                    model: tafel.schritte
                    delegate: AbstractButton {
                        id: wahl
                        required property var modelData
                        required property int index
                        readonly property bool aktiv: Math.abs(tafel.modell.schritt - modelData.wert) < 1e-9

                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: Math.max(56, implicitContentWidth + 20)
                        implicitHeight: 36
                        text: modelData.name
                        checkable: true
                        checked: aktiv
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: text
                        Accessible.checked: aktiv
                        onClicked: tafel.modell.schritt = modelData.wert

                        background: Rectangle {
                            radius: height / 2
                            color: wahl.aktiv ? Farben.secondaryContainer : "transparent"
                            border.width: wahl.visualFocus ? 2 : 1
                            border.color: wahl.visualFocus ? Farben.primary : Farben.outline
                        }
                        contentItem: Text {
                            text: wahl.text
                            font.pixelSize: Schrift.text
                            font.weight: wahl.aktiv ? Font.DemiBold : Font.Normal
                            color: wahl.aktiv ? Farben.aufSecondaryContainer : Farben.aufSurface
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 3
            columnSpacing: 8
            rowSpacing: 0

            Label {
                text: "Schrift"
                font.pixelSize: Schrift.text
                color: Farben.aufSurfaceVariant
            }
            Slider {
                Layout.fillWidth: true
                from: 5
                to: 16
                stepSize: 0.5
                snapMode: Slider.SnapAlways
                value: tafel.modell.auswahlGroesse
                Accessible.name: "Schriftgröße"
                onMoved: tafel.modell.setzeGroesse(value)
            }
            Label {
                Layout.minimumWidth: 36
                text: tafel.zahl(tafel.modell.auswahlGroesse, 1)
                font.pixelSize: Schrift.text
                color: Farben.aufSurface
            }

            Label {
                text: "Breite"
                font.pixelSize: Schrift.text
                color: Farben.aufSurfaceVariant
            }
            Slider {
                Layout.fillWidth: true
                from: 0.02
                to: 0.9
                stepSize: 0.02
                snapMode: Slider.SnapAlways
                value: tafel.modell.auswahlBreite
                Accessible.name: "Feldbreite"
                onMoved: tafel.modell.setzeBreite(value)
            }
            Label {
                Layout.minimumWidth: 36
                text: tafel.zahl(tafel.modell.auswahlBreite, 2)
                font.pixelSize: Schrift.text
                color: Farben.aufSurface
            }
        }
    }
}
