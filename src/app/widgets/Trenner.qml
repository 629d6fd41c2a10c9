import QtQuick
import QtQuick.Layouts
import Ostrel

// A thin line between groups of rows.
Rectangle {
    Layout.fillWidth: true
    Layout.topMargin: 4
    Layout.bottomMargin: 4
    implicitHeight: 1
    color: Farben.outlineVariant
}
