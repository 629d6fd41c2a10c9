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
