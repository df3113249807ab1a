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

    function initialFocus() {
        return acceptButton
    }

    footer: DialogButtonBox {
        Button {
            id: acceptButton
            objectName: "acceptButton"
            text: dialog.isOkCancel ? Translator.strOk : Translator.strYes
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        Button {
            objectName: "rejectButton"
            text: dialog.isOkCancel ? Translator.strCancel : Translator.strNo
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }

    onAccepted: if (helperObject) helperObject.finished(QuestionObject.R_Ok)
    onRejected: if (helperObject) helperObject.finished(QuestionObject.R_Cancel)
}
