import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "globals" 1.0

AbstractPage {
    id: page
    property alias pageTitle: txtTitle.text
    property alias bottomMenuModel: bottomMenu.model
    property alias topMenuModel: topMenuControls.model
    property alias searchPattern: searchTextField.text
    property GenericFieldList fields: null
    property bool isCancelable: false

    signal applySearchPattern(string pattern)

    // The back key answers the form; the owner then closes the page.
    function handleClose() {
        if (fields) {
            if (isCancelable)
                fields.cancel()
            else
                fields.save()
        }
        return true
    }

    onApplySearchPattern: sortedFields.searchPattern = pattern

    SortedGenericFieldList {
        id: sortedFields
        sourceModel: page.fields
    }

    Connections {
        target: page.fields
        function onToggleSearchField() {
            searchTextField.visible = !searchTextField.visible
            if (searchTextField.visible)
                searchTextField.forceActiveFocus()
        }
        function onUnloadFields() { listView.model = null }
        function onLoadFields() { listView.model = sortedFields }
        function onEditingFinished() {
            listView.model = null
            page.fields = null
            page.bottomMenuModel = null
            page.topMenuModel = null
        }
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

    FieldEditListView {
        id: listView
        objectName: "fieldList"
        anchors.fill: parent
        model: sortedFields
    }

    footer: Rectangle {
        id: bottomToolbar
        property real rawHeight: GlobalQmlHandler.defaultBottomHeight
        height: rawHeight * GlobalQmlHandler.scaling
        width: page.width
        color: GlobalQmlHandler.backgroundColor

        Flickable {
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
