import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "globals" 1.0

// Stays alive after a cancel until its request has finished, since the owner's
// finished() still has to reach it.
CustomDialog {
    id: dialog
    property ProgressObject helperObject: null
    property bool cancelable: helperObject ? helperObject.cancelable : true
    property real progress: helperObject ? helperObject.progress : 0
    property alias indeterminant: progressBar.indeterminate

    destroyOnClose: false
    closePolicy: Popup.NoAutoClose
    title: helperObject ? helperObject.title : ""

    onClosed: if (!helperObject) dialog.destroy()
    onHelperObjectChanged: if (!helperObject && !visible) dialog.destroy()

    Connections {
        target: dialog.helperObject
        function onFinished() {
            dialog.accept()
            if (dialog.helperObject)
                dialog.helperObject.readyForDelete()
            dialog.destroy()
        }
    }

    contentItem: Column {
        spacing: GlobalQmlHandler.spacing

        Label {
            width: parent.width
            wrapMode: Text.WordWrap
            text: dialog.helperObject ? dialog.helperObject.message : ""
        }

        ProgressBar {
            id: progressBar
            width: parent.width
            from: 0
            to: 100
            indeterminate: dialog.helperObject ? dialog.helperObject.indeterminant : true
            value: dialog.progress
        }
    }

    // Only Cancel, where the request can be cancelled.
    function initialFocus() {
        return cancelable ? cancelButton : null
    }
    function defaultAction() {
    }
    function closeAction() {
        if (cancelable)
            reject()
    }

    footer: DialogButtonBox {
        visible: dialog.cancelable
        Button {
            id: cancelButton
            objectName: "rejectButton"
            text: Translator.strCancel
            visible: dialog.cancelable
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }

    onRejected: if (helperObject) helperObject.cancel()
}
