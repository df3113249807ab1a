import QtQuick 2.9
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

    contentItem: ListView {
        id: listView
        objectName: "rowList"
        clip: true
        ScrollBar.vertical: ScrollBar {}

        delegate: ItemDelegate {
            id: rowDelegate
            readonly property QtObject row: listView.model ? listView.model.get(index) : null
            width: listView.width
            height: 50 * GlobalQmlHandler.scaling

            Loader {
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
