import QtQuick 2.9
import QtQuick.Controls 2.0
import QtQuick.Layouts 1.3
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0
import "globals" 1.0

Rectangle {
    id: rect
    property alias symbolText: lblIndex.text
    property alias text: lblText.text
    property alias bgColor: leftRect.color

    signal clicked(real mouseX, real mouseY)
    signal rightClicked(real mouseX, real mouseY)

    width: 340
    height: GlobalQmlHandler.tileSize
    color: "black"
    clip: true
    activeFocusOnTab: true

    Keys.onSpacePressed: rect.clicked(width / 2, height / 2)
    Keys.onReturnPressed: rect.clicked(width / 2, height / 2)
    Keys.onEnterPressed: rect.clicked(width / 2, height / 2)
    Keys.onMenuPressed: rect.rightClicked(width / 2, height / 2)

    Row {
        id: row
        spacing: GlobalQmlHandler.wideSpacing
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        height: rect.height

        Rectangle {
            id: leftRect
            width: GlobalQmlHandler.tileSize
            height: GlobalQmlHandler.tileSize
            anchors.verticalCenter: parent.verticalCenter

            Label {
                id: lblIndex
                anchors.centerIn: parent
                color: "black"
                font.family: FontAwesome.fontFamily
                font.pixelSize: leftRect.height * 0.8
                layer.enabled: false
                layer.effect: DropShadow {
                    transparentBorder: true
                    horizontalOffset: 0
                    verticalOffset: 0
                    samples: 17
                    color: "white"
                }
            }
        }

        Label {
            id: lblText
            width: rect.width - leftRect.width - row.spacing
            anchors.verticalCenter: parent.verticalCenter
            color: "white"
            font.pixelSize: row.height * 0.3
            wrapMode: Text.WordWrap
        }
    }

    FocusRing {
        objectName: "focusRing"
        visible: rect.activeFocus
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        onEntered: lblIndex.layer.enabled = true
        onExited: lblIndex.layer.enabled = false
        onPressed: {
            rect.color = "darkgrey"
            if (mouse.buttons & Qt.RightButton)
                rect.rightClicked(mouse.x, mouse.y)
        }
        onReleased: rect.color = "black"
        onClicked: rect.clicked(mouse.x, mouse.y)
        onDoubleClicked: rect.rightClicked(mouse.x, mouse.y)
        onPressAndHold: rect.rightClicked(mouse.x, mouse.y)
    }
}
