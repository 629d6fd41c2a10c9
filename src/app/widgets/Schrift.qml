pragma Singleton
import QtQuick

// The text sizes of the application by what a text is, in pixels: every screen draws from here, so
// that a size changes in one place and the screens keep one scale.
QtObject {
    readonly property int klein: 12        // captions, small labels, badges
    readonly property int hinweis: 13      // second lines, hints under a field
    readonly property int text: 14         // running text, labels of controls
    readonly property int textGross: 15    // the text of dialogs and sheets, entered values
    readonly property int betont: 16       // titles of cards and rows, buttons of weight
    readonly property int gruppe: 17       // headings of groups in a list
    readonly property int wert: 18         // a value to read at a glance
    readonly property int blattTitel: 20   // titles of sheets and small dialogs
    readonly property int titel: 22        // titles of screens' heads and of dialogs
    readonly property int code: 32         // a code typed in by hand
    readonly property int pin: 56          // the pairing code shown to be read off another device
}
