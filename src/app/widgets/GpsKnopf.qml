import QtQuick

// The place of a location button under the operator's address. The desktop has no location to
// offer, so it takes no space and does nothing here.
Item {
    visible: false
    implicitWidth: 0
    implicitHeight: 0
}
