import QtQuick 2.9
import QtQuick.Controls 2.2
import "globals" 1.0

// The bar at the top of a page: its title and its menu, and what the page
// puts between them (a search field).
Rectangle {
    id: header
    property alias titleText: title.text
    property alias titleVisible: title.visible
    property alias menuModel: menu.model
    default property alias middle: middle.data

    height: GlobalQmlHandler.headerHeight
    width: parent ? parent.width : 0
    color: GlobalQmlHandler.backgroundColor

    Label {
        id: title
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: GlobalQmlHandler.margin
        anchors.right: menu.left
        elide: Text.ElideRight
        font.pixelSize: GlobalQmlHandler.titleFontSize
    }

    Item {
        id: middle
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: menu.left
    }

    DynamicToolbarMenu {
        id: menu
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        menuHeight: header.height
        spacing: 0
    }
}
