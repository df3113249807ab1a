import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0

AbstractHeaderFooterPage {
    id: page
    property GenericFieldList fields: null
    property bool isCancelable: false
    // The form's owner closes this page by its id.
    onFieldsChanged: if (fields) fields.windowId = uniqueWindowId
    Component.onCompleted: if (fields) fields.windowId = uniqueWindowId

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

    // The rows are made as the page comes on top: the form's primary
    // control is looked for a turn later.
    function focusOnOpen() {
        Qt.callLater(function() {
            if (!page.focusFirstOf([listView.primaryControl()]))
                page.focusFirstOf([page.firstTabStop(page)])
        })
    }

    onApplySearchPattern: sortedFields.searchPattern = pattern

    SortedGenericFieldList {
        id: sortedFields
        sourceModel: page.fields
    }

    Connections {
        target: page.fields
        function onToggleSearchField() { page.toggleSearchField() }
        function onUnloadFields() { listView.model = null }
        function onLoadFields() { listView.model = sortedFields }
        function onEditingFinished() {
            listView.model = null
            page.fields = null
            page.bottomMenuModel = null
            page.topMenuModel = null
        }
    }

    FieldEditListView {
        id: listView
        objectName: "fieldList"
        anchors.fill: parent
        model: sortedFields
    }
}
