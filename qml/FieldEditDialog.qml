import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0

CustomDialog {
    id: dialog
    property GenericFieldList fields: null
    property bool isCancelable: false
    property SignalTriggerObject requestCloseObject: null
    // The size the asker wants; an invalid size leaves the dialog's own.
    property size dialogSize: Qt.size(-1, -1)

    width: Math.min(referenceWidth * 0.98, dialogSize.width > 0 ? dialogSize.width : 400)
    height: Math.min(referenceHeight * 0.98, dialogSize.height > 0 ? dialogSize.height : 600)
    // A form that must not be cancelled is left only through OK.
    closePolicy: isCancelable ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose

    // A camera's name makes the title long; it wraps rather than loses its end.
    header: Label {
        objectName: "titleLabel"
        text: dialog.title
        visible: text !== ""
        wrapMode: Text.Wrap
        font.bold: true
        padding: 12
        bottomPadding: 0
    }

    contentItem: FieldEditListView {
        id: listView
        objectName: "fieldList"
        model: dialog.fields
    }

    // A form opens in its first field; Escape is its Cancel, or its OK where
    // it cannot be cancelled, as the back key of a form page.
    function initialFocus() {
        var first = listView.firstEditor(false)
        return first ? first : acceptButton
    }
    function closeAction() {
        if (isCancelable)
            reject()
        else
            accept()
    }

    footer: DialogButtonBox {
        Button {
            id: acceptButton
            objectName: "acceptButton"
            text: Translator.strOk
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    // A hidden Cancel would still take its share of the button box and push
    // OK to the left; a lone OK sits on the right, as in every other dialog.
    Component {
        id: rejectButton
        Button {
            objectName: "rejectButton"
            text: Translator.strCancel
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }

    Component.onCompleted: if (isCancelable) footer.addItem(rejectButton.createObject(footer))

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
