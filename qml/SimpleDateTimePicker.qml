import QtQuick 2.9
import QtQuick.Controls 2.2
import "globals" 1.0

// One date-time value: the date picker holds it, the time picker edits its time.
Column {
    id: picker
    property alias selectedDate: datePicker.inputDate
    property alias showNowButton: nowButton.visible
    property alias showSetButton: setButton.visible

    signal setClicked()

    spacing: GlobalQmlHandler.spacing

    onSelectedDateChanged: {
        if (timePicker.inputTime.getTime() !== selectedDate.getTime())
            timePicker.inputTime = selectedDate
    }

    SimpleDatePicker {
        id: datePicker
        objectName: "datePicker"
        anchors.horizontalCenter: parent.horizontalCenter
        inputDate: new Date()
    }

    SimpleTimePicker {
        id: timePicker
        objectName: "timePicker"
        anchors.horizontalCenter: parent.horizontalCenter
        inputTime: picker.selectedDate
        onInputTimeChanged: {
            if (inputTime.getTime() !== datePicker.inputDate.getTime())
                datePicker.inputDate = inputTime
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: GlobalQmlHandler.wideSpacing

        Button {
            id: nowButton
            objectName: "nowButton"
            text: qsTr("Now")
            onClicked: picker.selectedDate = new Date()
        }

        Button {
            id: setButton
            objectName: "setButton"
            text: qsTr("Set")
            visible: false
            onClicked: picker.setClicked()
        }
    }
}
