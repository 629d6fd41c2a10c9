import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel

// While the backup is packed: neither a tap beside it nor the back action closes it, so no second
// backup can be started meanwhile.
Dialograhmen {
    id: dialog

    width: Math.min(parent ? parent.width - 48 : 400, 400)
    closePolicy: Popup.NoAutoClose

    contentItem: RowLayout {
        spacing: 20

        BusyIndicator {
            running: true
            implicitWidth: 40
            implicitHeight: 40
        }
        Label {
            Layout.fillWidth: true
            text: "Sicherung wird gepackt …"
            wrapMode: Text.WordWrap
            font.pixelSize: Schrift.betont
            color: Farben.aufSurface
        }
    }
}
