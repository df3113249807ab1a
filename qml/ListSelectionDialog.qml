import QtQuick 2.13
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "globals" 1.0

CustomDialog {
    id: dialog
    property ListSelectionObject helperObject: null

    readonly property bool multiSelection: helperObject ? helperObject.selectionMode === ListSelectionObject.SM_MultiSelection : false

    height: Math.min(referenceHeight * 0.98, 400)

    onHelperObjectChanged: {
        if (helperObject) {
            title = helperObject.title
            listView.model = helperObject.sortedRows
        } else {
            listView.model = null
        }
    }

    // The first row; Enter takes OK where rows are ticked, and a row of a
    // single choice is pressed itself.
    function initialFocus() {
        var first = listView.itemAtIndex(0)
        if (!first)
            return null
        return multiSelection ? first.rowControl : first
    }
    function defaultAction() {
        if (multiSelection)
            accept()
    }

    contentItem: ListView {
        id: listView
        objectName: "rowList"
        clip: true
        // Every row exists, so that Tab reaches the ones out of view too.
        cacheBuffer: Math.max(0, count * GlobalQmlHandler.rowHeight)
        ScrollBar.vertical: ScrollBar {}

        delegate: ItemDelegate {
            id: rowDelegate
            readonly property QtObject row: listView.model ? listView.model.get(index) : null
            readonly property Item rowControl: rowLoader.item
            width: listView.width
            height: GlobalQmlHandler.rowHeight
            // A row of a single choice is a Tab stop itself; ticked rows have their check box.
            focusPolicy: dialog.multiSelection ? Qt.NoFocus : Qt.StrongFocus
            onActiveFocusChanged: if (activeFocus) listView.positionViewAtIndex(index, ListView.Contain)

            Loader {
                id: rowLoader
                onActiveFocusChanged: if (activeFocus) listView.positionViewAtIndex(index, ListView.Contain)
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: rowDelegate.leftPadding
                anchors.rightMargin: rowDelegate.rightPadding
                sourceComponent: dialog.multiSelection ? checkRow : labelRow
                property QtObject row: rowDelegate.row
            }

            onClicked: {
                if (dialog.multiSelection || !dialog.helperObject)
                    return
                dialog.helperObject.finishedSingle(row)
                dialog.accept()
            }
        }
    }

    Component {
        id: labelRow
        Label {
            readonly property QtObject row: parent ? parent.row : null
            text: row ? row.label : ""
            elide: Text.ElideRight
        }
    }

    Component {
        id: checkRow
        CheckBox {
            readonly property QtObject row: parent ? parent.row : null
            text: row ? row.label : ""
            checked: row ? row.checked : false
            onToggled: if (row && row.checked !== checked) row.checked = checked
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "acceptButton"
            text: Translator.strOk
            visible: dialog.multiSelection
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        Button {
            objectName: "rejectButton"
            text: Translator.strCancel
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }

    onAccepted: {
        listView.model = null
        if (helperObject && multiSelection)
            helperObject.finished(false)
    }
    onRejected: {
        var multi = multiSelection
        listView.model = null
        if (!helperObject)
            return
        if (multi)
            helperObject.finished(true)
        else
            helperObject.finishedSingle(null)
    }
}
