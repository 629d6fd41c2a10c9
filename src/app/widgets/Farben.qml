pragma Singleton
import QtQuick

// The light colour scheme of the application, tones of the amber seed #F7A600 in the manner of
// Material 3 (the Material style of this Qt cannot derive a scheme from a seed itself).
// Material's "on…" colours are called "auf…" here: QML reserves names beginning with "on" and
// an upper-case letter for signal handlers.
QtObject {
    readonly property color seed: "#F7A600"

    // The family of the built-in icon font (Symbol).
    readonly property string symbolSchrift: "Material Icons"

    readonly property color primary: "#845400"
    readonly property color aufPrimary: "#FFFFFF"
    readonly property color primaryContainer: "#FFDDB3"
    readonly property color aufPrimaryContainer: "#2A1800"

    readonly property color secondary: "#6F5B40"
    readonly property color aufSecondary: "#FFFFFF"
    readonly property color secondaryContainer: "#FADEBC"
    readonly property color aufSecondaryContainer: "#271904"

    readonly property color tertiary: "#51643F"
    readonly property color aufTertiary: "#FFFFFF"
    readonly property color tertiaryContainer: "#D4EABB"
    readonly property color aufTertiaryContainer: "#102004"

    readonly property color error: "#BA1A1A"
    readonly property color aufError: "#FFFFFF"
    readonly property color errorContainer: "#FFDAD6"
    readonly property color aufErrorContainer: "#410002"

    readonly property color surface: "#FFF8F4"
    readonly property color surfaceContainer: "#F9ECE1"
    readonly property color surfaceVariant: "#F0E0CF"
    readonly property color surfaceContainerHighest: "#EEE0D5"
    readonly property color surfaceContainerLow: "#FFF1E6"
    readonly property color aufSurface: "#1F1B16"
    readonly property color aufSurfaceVariant: "#4F4539"
    readonly property color outline: "#817567"
    readonly property color outlineVariant: "#D3C4B4"

    // Cards, fields and dialogs stand on the surface in white.
    readonly property color karte: "#FFFFFF"
    // A card under the pointer and a card pressed.
    readonly property color karteUeber: surfaceContainerLow
    readonly property color karteGedrueckt: surfaceVariant
    // What stands for paper: a PDF page, the plate behind the firm's logo.
    readonly property color papier: "#FFFFFF"
    // Text and symbols over a photo or a dark veil.
    readonly property color aufBild: "#FFFFFF"
    // The veil behind a modal wait.
    readonly property color schleier: Qt.rgba(0, 0, 0, 0.32)

    // A control that cannot be used now: its text and symbol, its fill and its frame
    // (Material's on-surface colour at 38 % and 12 %).
    readonly property color gesperrt: Qt.rgba(0.12, 0.11, 0.09, 0.38)
    readonly property color gesperrtFlaeche: Qt.rgba(0.12, 0.11, 0.09, 0.12)
    // The state layer of a text or outlined button in the primary colour: under the pointer, pressed.
    readonly property color primaryUeber: Qt.rgba(0.52, 0.33, 0, 0.08)
    readonly property color primaryGedrueckt: Qt.rgba(0.52, 0.33, 0, 0.16)

    readonly property color inverseSurface: "#353027"
    readonly property color aufInverseSurface: "#F9EFE7"
    readonly property color inversePrimary: "#FFB951"

    // Fixed by the firm: a complete document always shows this green.
    readonly property color vollstaendig: "#2E7D32"
    readonly property color aufVollstaendig: "#FFFFFF"
    // The cards that say what still stands against release: open in amber, complete in the
    // firm's green, as the home screen's badges show it.
    readonly property color offenContainer: primaryContainer
    readonly property color aufOffenContainer: aufPrimaryContainer
    readonly property color vollstaendigContainer: "#C8E6C9"
    readonly property color aufVollstaendigContainer: "#0B3D10"
}
