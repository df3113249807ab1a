import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "./FontAwesome" 1.0

Rectangle {
    id: rect
    property alias buttonIcon: label.text
    property alias textColor: label.color
    property real diameter: 60
    signal buttonPressed()

    // A Tab stop that Space and Enter press, as a button's.
    activeFocusOnTab: true
    Keys.onSpacePressed: rect.buttonPressed()
    Keys.onReturnPressed: rect.buttonPressed()
    Keys.onEnterPressed: rect.buttonPressed()

    color: "darkgray"
    border.color: "white"
    border.width: 4
    width: diameter
    height: diameter
    radius: diameter / 2

    Label {
        id: label
        anchors.centerIn: parent
        font.family: FontAwesome.fontFamily
        font.pixelSize: rect.height / 2
    }

    FocusRing {
        objectName: "focusRing"
        radius: rect.radius
        visible: rect.activeFocus
    }

    MouseArea {
        anchors.fill: parent
        onPressed: {
            rect.color = Qt.darker(rect.color, 0.8)
            rect.border.color = "lightgray"
        }
        onReleased: {
            rect.color = "darkgray"
            rect.border.color = "white"
        }
        onClicked: rect.buttonPressed()
    }
}
