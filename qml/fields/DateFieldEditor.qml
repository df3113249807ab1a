import QtQuick 2.15
import QtQuick.Controls 2.2
import ".."

// FT_Date: a day, month and year.
FieldRow {
    id: row
    contentItem: Column {
        FieldLabel { field: row.field }
        SimpleDatePicker {
            id: datePicker
            objectName: "editor"
            anchors.horizontalCenter: parent.horizontalCenter
            enabled: row.field.enabled
            inputDate: row.field.date
            onInputDateChanged: row.writeDate("date", inputDate)
            Connections {
                target: row.field
                function onDateChanged(date) {
                    if (datePicker.inputDate.getTime() !== date.getTime())
                        datePicker.inputDate = date
                }
            }
        }
    }
}
