import QtQuick 2.9
import QtQuick.Controls 2.2
import "FontAwesome" 1.0

// A round button that shows a glyph only: its tooltip names it, on hover
// and whenever the keyboard reaches it, and so does its accessible name.
RoundButton {
    id: button
    font.family: FontAwesome.fontFamily

    Accessible.name: ToolTip.text
    ToolTip.delay: button.visualFocus ? 0 : 500
    ToolTip.timeout: button.visualFocus ? -1 : 2500
    ToolTip.visible: button.hovered || button.pressed || button.visualFocus
}
