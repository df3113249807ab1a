import QtQuick 2.15
import QtQuick.Controls 2.2
import ".."

// FT_Time: hours, minutes and seconds.
FieldRow {
    id: row
    contentItem: Column {
        FieldLabel { field: row.field }
        SimpleTimePicker {
            id: timePicker
            objectName: "editor"
            anchors.horizontalCenter: parent.horizontalCenter
            enabled: row.field.enabled
            hour: row.field.hours
            minute: row.field.minutes
            second: row.field.seconds
            millisecond: 0
            onHourChanged: row.write("hours", hour)
            onMinuteChanged: row.write("minutes", minute)
            onSecondChanged: row.write("seconds", second)
            Connections {
                target: row.field
                function onHoursChanged(hours) { timePicker.hour = hours }
                function onMinutesChanged(minutes) { timePicker.minute = minutes }
                function onSecondsChanged(seconds) { timePicker.second = seconds }
            }
        }
    }
}
