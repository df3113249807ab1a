import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0

CustomDialog {
    id: dialog
    property GenericFieldList fields: null
    property bool isCancelable: false
    property SignalTriggerObject requestCloseObject: null

    height: Math.min(referenceHeight * 0.98, 600)
    // A form that must not be cancelled is left only through OK.
    closePolicy: isCancelable ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose

    contentItem: FieldEditListView {
        id: listView
        objectName: "fieldList"
        model: dialog.fields
    }

    footer: DialogButtonBox {
        Button {
            objectName: "acceptButton"
            text: Translator.strOk
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        Button {
            objectName: "rejectButton"
            text: Translator.strCancel
            visible: dialog.isCancelable
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }

    Connections {
        target: dialog.fields
        function onCloseDialog() { dialog.accept() }
        function onEditingFinished() { dialog.fields = null }
    }

    Connections {
        target: dialog.requestCloseObject
        function onRequestCloseDialog() { dialog.accept() }
    }

    onAccepted: if (fields) fields.save()
    onRejected: if (fields) fields.cancel()
}
