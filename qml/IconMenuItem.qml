import QtQuick 2.9
import QtQuick.Controls 2.2
import "FontAwesome" 1.0
import "globals" 1.0

MenuItem {
    id: item
    property alias iconText: glyph.text
    property bool menuChecked: false

    height: visible ? implicitHeight : 0

    contentItem: Row {
        spacing: GlobalQmlHandler.spacing

        Label {
            id: glyph
            height: caption.implicitHeight
            width: height
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            font.family: FontAwesome.fontFamily
            color: item.menuChecked ? GlobalQmlHandler.checkedColor : caption.color
        }

        Label {
            id: caption
            text: item.text
            font: item.font
            width: item.width - (glyph.width + 2 * item.spacing) - item.leftPadding - item.rightPadding
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
}
