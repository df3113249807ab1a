import QtQuick 2.15
import QtQuick.Controls 2.2
import "../globals" 1.0
import ".."

// FT_DoubleInput: a number with decimals, which the spin box counts in
// steps of 1/devisor.
FieldRow {
    id: row
    readonly property int devisor: field.devisor ? field.devisor : 1
    contentItem: Column {
        FieldLabel { field: row.field }
        Row {
            width: parent.width
            spacing: GlobalQmlHandler.spacing
            enabled: row.field.enabled

            Item {
                width: parent.width - unitLabel.width - parent.spacing
                height: doubleBox.implicitHeight
                DoubleSpinBox {
                    id: doubleBox
                    objectName: "editor"
                    devisor: row.devisor
                    decimals: row.field.decimals
                    from: Math.round(row.field.minimum * row.devisor)
                    to: Math.round(row.field.maximum * row.devisor)
                    stepSize: Math.round(row.field.stepSize * row.devisor)
                    editable: row.field.editable
                    value: !isNaN(row.field.value) ? Math.round(row.field.value * row.devisor) : 0
                    onValueModified: row.write("value", realValue)
                }
            }
            UnitLabel { id: unitLabel; field: row.field }
        }
    }
}
