import QtQuick 2.15
import QtQuick.Controls 2.2
import "../globals" 1.0
import ".."

// FT_TextArea: text of several lines, taken when editing ends.
FieldRow {
    id: row
    contentItem: Column {
        FieldLabel { field: row.field }
        Row {
            width: parent.width
            spacing: GlobalQmlHandler.spacing
            enabled: row.field.enabled

            AdvancedTextArea {
                objectName: "editor"
                width: parent.width - unitLabel.width - parent.spacing
                text: row.field.text
                placeholderText: row.field.placeholder
                readOnly: row.field.readonly
                onEditingFinished: row.write("text", text)
            }
            UnitLabel { id: unitLabel; field: row.field }
        }
    }
}
