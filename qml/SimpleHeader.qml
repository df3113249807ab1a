import QtQuick 2.9
import QtQuick.Controls 2.2
import "globals" 1.0

Rectangle {
    id: header
    property alias titleText: title.text
    property alias menuModel: menu.model

    height: 50 * GlobalQmlHandler.scaling
    width: parent ? parent.width : 0
    color: GlobalQmlHandler.backgroundColor

    Label {
        id: title
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.right: menu.left
        elide: Text.ElideRight
        font.pixelSize: 20
    }

    DynamicToolbarMenu {
        id: menu
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        menuHeight: header.height
        spacing: 0
    }
}
