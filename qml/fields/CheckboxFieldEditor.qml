import QtQuick 2.15
import QtQuick.Controls 2.2

// FT_Checkbox: a check box that the whole row toggles.
FieldRow {
    id: row
    // A disabled row shows its editor dimmed and must not act either.
    onClicked: if (field && field.enabled) field.checked = !field.checked
    contentItem: CheckBox {
        objectName: "editor"
        enabled: row.field.enabled
        text: row.field.label
        checked: row.field.checked
        onToggled: row.write("checked", checked)
    }
}
