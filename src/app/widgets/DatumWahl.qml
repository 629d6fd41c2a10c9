// Not a bound component: MonthGrid tells each day whether it is pressed through a context
// property of the day's own context, which a bound delegate does not have.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// The calendar of a date row: a month at a time, days outside 2000-01-01 … today + 365 days
// cannot be picked. Closing without a pick changes nothing.
Dialograhmen {
    id: wahl

    // The month on show and the day the row holds, which is marked.
    property date angezeigt: new Date()
    property date markiert: new Date(NaN)
    readonly property date erster: new Date(2000, 0, 1)
    readonly property date letzter: {
        const heute = new Date()
        return new Date(heute.getFullYear(), heute.getMonth(), heute.getDate() + 365)
    }
    signal gewaehlt(date tag)

    function oeffnen(tag: date) {
        angezeigt = tag
        markiert = tag
        open()
    }

    function blaettern(monate: int) {
        const neu = new Date(angezeigt.getFullYear(), angezeigt.getMonth() + monate, 1)
        if (neu < new Date(erster.getFullYear(), erster.getMonth(), 1) || neu > letzter)
            return
        angezeigt = neu
    }

    title: "Datum wählen"

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        padding: 12
        background: null
        Button {
            text: "Abbrechen"
            flat: true
            font.pixelSize: Schrift.betont
            font.capitalization: Font.MixedCase
            Accessible.name: text
            // The linter of Qt 6.4 does not see the button roles of DialogButtonBox.
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
        }
    }

    // Content of the dialog's own content item rather than a replacement of it, so that its ids
    // leave the deferred contentItem alone.
    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            SymbolKnopf { symbol: "chevron_left"; tipp: "Voriger Monat"; onClicked: wahl.blaettern(-1) }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Qt.locale("de_DE").standaloneMonthName(wahl.angezeigt.getMonth()) + " " + wahl.angezeigt.getFullYear()
                font.pixelSize: Schrift.betont
                font.weight: Font.DemiBold
            }
            SymbolKnopf { symbol: "chevron_right"; tipp: "Nächster Monat"; onClicked: wahl.blaettern(1) }
        }

        // Both follow the window's locale, German (set before the window is made).
        DayOfWeekRow {
            Layout.fillWidth: true
        }

        MonthGrid {
            id: monat
            Layout.fillWidth: true
            month: wahl.angezeigt.getMonth()
            year: wahl.angezeigt.getFullYear()
            // Unbound, see the top of this file: the day reaches the dialog through its context.
            // qmllint disable unqualified
            delegate: Label {
                id: tag
                required property date date
                required property int day
                required property int month
                required property int year
                required property bool today
                readonly property bool waehlbar: tag.month === monat.month
                                                 && tag.date >= wahl.erster && tag.date <= wahl.letzter
                readonly property bool gewaehlt: tag.year === wahl.markiert.getFullYear()
                                                 && tag.month === wahl.markiert.getMonth()
                                                 && tag.day === wahl.markiert.getDate()
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: tag.day
                opacity: waehlbar ? 1 : 0.3
                font.pixelSize: Schrift.textGross
                font.weight: tag.gewaehlt ? Font.DemiBold : Font.Normal
                color: tag.gewaehlt ? Farben.aufPrimary : Farben.aufSurface
                padding: 8
                background: Rectangle {
                    radius: height / 2
                    color: tag.gewaehlt ? Farben.primary : "transparent"
                    border.width: tag.today && !tag.gewaehlt ? 1 : 0
                    border.color: Farben.primary
                }
            }
            // qmllint enable unqualified
            onClicked: tag => {
                if (tag.getMonth() !== monat.month || tag < wahl.erster || tag > wahl.letzter)
                    return
                wahl.gewaehlt(tag)
                wahl.close()
            }
        }
    }
}
