import QtQuick 2.15
import QtQuick.Controls 2.2

// FT_ComboBox: one choice of the field's rows.
FieldRow {
    id: row
    contentItem: Column {
        enabled: row.field.enabled
        FieldLabel { field: row.field }
        ComboBox {
            objectName: "editor"
            width: parent.width
            model: row.field.rows
            textRole: row.field.textRole
            currentIndex: row.field.currentIndex
            // A field with no choice yet shows none, not the first row.
            displayText: currentIndex < 0 ? "" : currentText
            onActivated: row.write("currentIndex", index)
        }
    }
}
