import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "./FontAwesome" 1.0

Rectangle {
    id: rect
    property alias buttonIcon: label.text
    property alias textColor: label.color
    property real diameter: 60
    // What the button does, shown on hover and when the keyboard reaches it:
    // the glyph alone does not say it.
    property string toolTipText: ""
    signal buttonPressed()

    Accessible.role: Accessible.Button
    Accessible.name: toolTipText
    Accessible.onPressAction: rect.buttonPressed()
    ToolTip.text: toolTipText
    ToolTip.delay: rect.activeFocus ? 0 : 500
    ToolTip.visible: toolTipText !== "" && (mouseArea.containsMouse || rect.activeFocus)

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
        // A glyph, no word: the button's name says what it does.
        Accessible.ignored: true
        anchors.centerIn: parent
        font.family: FontAwesome.fontFamily
        font.pixelSize: rect.height / 2
    }

    // Outside the button's own white edge, wider than elsewhere, so that it
    // shows on the video.
    FocusRing {
        objectName: "focusRing"
        anchors.margins: -6
        radius: rect.radius + 6
        border.width: 3
        visible: rect.activeFocus
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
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
