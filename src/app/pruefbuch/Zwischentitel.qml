import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// A heading between groups of rows of a form section, after a divider unless `ohneTrenner`.
ColumnLayout {
    id: gruppe

    property string titel
    property bool ohneTrenner: false

    Layout.fillWidth: true
    spacing: 4

    Trenner { visible: !gruppe.ohneTrenner }
    Label {
        Layout.fillWidth: true
        text: gruppe.titel
        wrapMode: Text.WordWrap
        font.pixelSize: Schrift.textGross
        font.weight: Font.DemiBold
        color: Farben.primary
    }
}
