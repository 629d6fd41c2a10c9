pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrel

// The application window: title, look and the stack of screens, home screen first.
ApplicationWindow {
    id: app

    // Whether the first screen has finished loading what it shows.
    readonly property bool bereit: startseite.geladen

    title: "Ostrel Prüfbuch"
    width: 1024
    height: 768
    minimumWidth: 360
    minimumHeight: 480
    color: Farben.surface

    Material.theme: Material.Light
    Material.primary: Farben.primary
    Material.accent: Farben.primary
    Material.background: Farben.surface
    Material.foreground: Farben.aufSurface

    StackView {
        id: stapel
        anchors.fill: parent
        initialItem: HomeScreen {
            id: startseite
            meldungen: meldungsleiste
        }
    }

    Meldungsleiste {
        id: meldungsleiste
        z: 100
    }
}
