import QtQuick 2.9
import QtQuick.Controls 2.2
import "globals" 1.0

// The bar at the bottom of a page: its menu, centred, and flickable where
// it is wider than the page.
Rectangle {
    id: footer
    property alias menuModel: menu.model
    property real rawHeight: GlobalQmlHandler.defaultBottomHeight

    height: rawHeight * GlobalQmlHandler.scaling
    width: parent ? parent.width : 0
    color: GlobalQmlHandler.backgroundColor

    Flickable {
        id: flickable
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(menu.width, footer.width)
        height: Math.min(menu.height, footer.height)
        contentWidth: menu.width
        contentHeight: menu.height
        clip: true
        flickableDirection: Flickable.AutoFlickIfNeeded

        DynamicToolbarMenu {
            id: menu
            menuHeight: footer.rawHeight
            spacing: GlobalQmlHandler.spacing
        }
    }
}
