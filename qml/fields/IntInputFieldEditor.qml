import QtQuick 2.15
import QtQuick.Controls 2.2
import "../globals" 1.0

// FT_IntInput: a whole number in the field's range.
FieldRow {
    id: row
    contentItem: Column {
        FieldLabel { field: row.field }
        Row {
            width: parent.width
            spacing: GlobalQmlHandler.spacing
            enabled: row.field.enabled

            SpinBox {
                objectName: "editor"
                width: parent.width - unitLabel.width - parent.spacing
                from: row.field.minimum
                to: row.field.maximum
                stepSize: row.field.stepSize
                editable: row.field.editable
                value: row.field.value
                textFromValue: function(value) { return value.toString() }
                valueFromText: function(text) { return parseInt(text, 10) }
                onValueModified: row.write("value", value)
            }
            UnitLabel { id: unitLabel; field: row.field }
        }
    }
}
