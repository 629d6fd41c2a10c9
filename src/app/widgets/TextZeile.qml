import QtQuick
import Ostrel

// One labelled text input of a form; every keystroke reports the whole text.
WertFeld {
    id: zeile
}
