import QtQuick 2.9
import "globals" 1.0

// The mark of the control that has the keyboard focus, for controls that are
// not Quick Controls (those get the style's own focus frame).
Rectangle {
    anchors.fill: parent
    color: "transparent"
    border.width: 2
    border.color: GlobalQmlHandler.focusColor
    z: 1
}
