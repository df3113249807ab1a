import QtQuick 2.9
import "globals" 1.0

// The mark of the control that has the keyboard focus, the same on every
// page and dialog. Light with a dark edge inside, so that it shows on a dark
// page, an accent-coloured button and a light text field alike.
Rectangle {
    anchors.fill: parent
    color: "transparent"
    border.width: 2
    border.color: GlobalQmlHandler.focusColor
    z: 1

    Rectangle {
        anchors.fill: parent
        anchors.margins: parent.border.width
        color: "transparent"
        radius: Math.max(0, parent.radius - parent.border.width)
        border.width: 1
        border.color: GlobalQmlHandler.focusEdgeColor
    }
}
