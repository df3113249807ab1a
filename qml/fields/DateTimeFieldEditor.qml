import QtQuick 2.15
import QtQuick.Controls 2.2
import ".."

// FT_DateTime: a date and a time, with Now and Set buttons where the field
// wants them.
FieldRow {
    id: row
    contentItem: Column {
        FieldLabel { field: row.field }
        SimpleDateTimePicker {
            id: dateTimePicker
            objectName: "editor"
            width: parent.width
            enabled: row.field.enabled
            showNowButton: row.field.showNowButton
            showSetButton: row.field.showSetButton
            selectedDate: row.field.dateTime
            onSetClicked: if (row.field) row.field.setClicked()
            onSelectedDateChanged: row.writeDate("dateTime", selectedDate)
            Connections {
                target: row.field
                function onDateTimeChanged(dateTime) {
                    if (dateTimePicker.selectedDate.getTime() !== dateTime.getTime())
                        dateTimePicker.selectedDate = dateTime
                }
            }
        }
    }
}
