import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0

CustomDialog {
    id: dialog
    property TextInputObject helperObject: null

    onHelperObjectChanged: {
        if (helperObject) {
            title = helperObject.title
            lblMessage.text = helperObject.message
            inputField.text = helperObject.inputText
            inputField.placeholderText = helperObject.placeholder
        }
    }

    // Typing replaces a proposed text at once.
    function initialFocus() {
        inputField.editor.selectAll()
        return inputField.editor
    }

    contentItem: Column {
        Label {
            id: lblMessage
            width: parent.width
            wrapMode: Text.WordWrap
        }

        AdvancedTextField {
            id: inputField
            objectName: "inputField"
            width: parent.width
        }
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
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }

    onAccepted: if (helperObject) helperObject.finished(QuestionObject.R_Ok, inputField.text)
    onRejected: if (helperObject) helperObject.finished(QuestionObject.R_Cancel, "")
}
