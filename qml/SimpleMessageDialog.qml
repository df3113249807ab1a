import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0

CustomDialog {
    id: dialog
    property alias message: lblMessage.text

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
            text: Translator.strOk
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
