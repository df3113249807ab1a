import QtQuick 2.15
import QtQuick.Controls 2.2
import "../globals" 1.0
import ".."

// FT_TextInput: a line of text, taken when editing ends or, with an apply
// button, when that is pressed.
FieldRow {
    id: row
    readonly property bool hasApplyButton: field.applyButtonText !== ""
    contentItem: Column {
        FieldLabel { field: row.field }
        Row {
            width: parent.width
            spacing: GlobalQmlHandler.spacing
            enabled: row.field.enabled

            AdvancedTextField {
                id: textEditor
                objectName: "editor"
                width: parent.width - unitLabel.width - parent.spacing
                       - (row.hasApplyButton ? applyButton.width + parent.spacing : 0)
                text: row.field.text
                placeholderText: row.field.placeholder
                readOnly: row.field.readonly
                echoMode: row.field.isPassword ? TextInput.Password : TextInput.Normal
                selectsAllOnFocus: row.field.isPassword
                onEditingFinished: if (!row.hasApplyButton) row.write("text", text)
            }
            UnitLabel { id: unitLabel; field: row.field }
            Button {
                id: applyButton
                objectName: "applyButton"
                text: row.field.applyButtonText
                visible: row.hasApplyButton
                onClicked: row.write("text", textEditor.text)
            }
        }
    }
}
