import QtQuick 2.9
import QtQuick.Controls 2.2
import "FontAwesome" 1.0

ToolButton {
    id: button
    font.family: FontAwesome.fontFamily
    font.pixelSize: Math.max(1, button.height / 2)

    ToolTip.delay: 500
    ToolTip.timeout: 2500
    ToolTip.visible: (button.hovered || button.pressed) && ToolTip.text !== ""
}
