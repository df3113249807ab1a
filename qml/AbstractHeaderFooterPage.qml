import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "globals" 1.0
import "FontAwesome" 1.0

AbstractPage {
    id: page
    property alias pageTitle: txtTitle.text
    property alias topMenuModel: topMenuControls.model
    property alias bottomMenuModel: bottomMenu.model
    property alias searchPattern: searchTextField.text

    signal applySearchPattern(string pattern)

    // Shows the search field in place of the title, or hides it again.
    function toggleSearchField() {
        searchTextField.visible = !searchTextField.visible
        if (searchTextField.visible)
            searchTextField.forceActiveFocus()
    }

    header: Rectangle {
        id: topToolbar
        height: 50 * GlobalQmlHandler.scaling
        width: page.width
        color: GlobalQmlHandler.backgroundColor

        Label {
            id: txtTitle
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.right: topMenuControls.left
            elide: Text.ElideRight
            font.pixelSize: 20
            visible: !searchTextField.visible
        }

        ContextMenuTextField {
            id: searchTextField
            objectName: "searchField"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: topMenuControls.left
            visible: false
            placeholderText: Translator.strSearch
            onTextChanged: page.applySearchPattern(text)
            onVisibleChanged: page.applySearchPattern(visible ? text : "")
        }

        DynamicToolbarMenu {
            id: topMenuControls
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            menuHeight: topToolbar.height
        }
    }

    footer: Rectangle {
        id: bottomToolbar
        property real rawHeight: GlobalQmlHandler.defaultBottomHeight
        height: rawHeight * GlobalQmlHandler.scaling
        width: page.width
        color: GlobalQmlHandler.backgroundColor

        Flickable {
            id: bottomMenuFlickable
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(bottomMenu.width, bottomToolbar.width)
            height: Math.min(bottomMenu.height, bottomToolbar.height)
            contentWidth: bottomMenu.width
            contentHeight: bottomMenu.height
            clip: true
            flickableDirection: Flickable.AutoFlickIfNeeded

            DynamicToolbarMenu {
                id: bottomMenu
                menuHeight: bottomToolbar.rawHeight
                spacing: 5
            }
        }
    }
}
