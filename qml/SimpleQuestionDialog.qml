import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0

CustomDialog {
    id: dialog
    property QuestionObject helperObject: null

    readonly property bool isOkCancel: helperObject ? helperObject.questionType === QuestionObject.QT_OkCancel : false

    onHelperObjectChanged: {
        if (helperObject) {
            title = helperObject.title
            lblMessage.text = helperObject.message
        }
    }

    contentItem: Label {
        id: lblMessage
        width: dialog.availableWidth
        wrapMode: Text.WordWrap
    }

    // Every question here deletes, replaces or ends something: it opens on
    // its safe answer, and Enter takes that answer unless the user has moved
    // to the other button.
    function initialFocus() {
        return rejectButton
    }

    function defaultAction() {
        reject()
    }

    footer: DialogButtonBox {
        Button {
            id: acceptButton
            objectName: "acceptButton"
            text: dialog.isOkCancel ? Translator.strOk : Translator.strYes
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        Button {
            id: rejectButton
            objectName: "rejectButton"
            text: dialog.isOkCancel ? Translator.strCancel : Translator.strNo
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }

    onAccepted: if (helperObject) helperObject.finished(QuestionObject.R_Ok)
    onRejected: if (helperObject) helperObject.finished(QuestionObject.R_Cancel)
}
