import QtQuick 2.9
import QtQuick.Controls 2.2

Column {
    id: column
    property alias text: textField.text
    property alias placeholderText: textField.placeholderText
    property alias readOnly: textField.readOnly
    property alias echoMode: textField.echoMode
    readonly property alias editor: textField
    // A secret behind dots cannot be seen to hold anything: it is selected
    // when the field takes the focus, so that typing replaces it.
    property bool selectsAllOnFocus: false

    signal editingFinished(string text)

    TextFieldManipulationControls {
        textControl: textField
    }

    ContextMenuTextField {
        id: textField
        objectName: "textField"
        width: column.width
        wrapMode: TextInput.WrapAtWordBoundaryOrAnywhere
        onEditingFinished: column.editingFinished(text)
        onActiveFocusChanged: if (activeFocus && column.selectsAllOnFocus) selectAll()
    }
}
