import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "globals" 1.0

// A page with the common header and footer, whose title a search field can
// take the place of.
AbstractPage {
    id: page
    property alias pageTitle: topToolbar.titleText
    property alias topMenuModel: topToolbar.menuModel
    property alias bottomMenuModel: bottomToolbar.menuModel
    property alias searchPattern: searchTextField.text

    signal applySearchPattern(string pattern)

    // Shows the search field in place of the title, or hides it again.
    function toggleSearchField() {
        searchTextField.visible = !searchTextField.visible
        if (searchTextField.visible)
            searchTextField.forceActiveFocus()
    }

    header: SimpleHeader {
        id: topToolbar
        width: page.width
        titleVisible: !searchTextField.visible

        ContextMenuTextField {
            id: searchTextField
            objectName: "searchField"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            visible: false
            placeholderText: Translator.strSearch
            onTextChanged: page.applySearchPattern(text)
            onVisibleChanged: page.applySearchPattern(visible ? text : "")
        }
    }

    footer: SimpleFooter {
        id: bottomToolbar
        width: page.width
    }
}
