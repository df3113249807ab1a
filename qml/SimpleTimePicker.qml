import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0

Row {
    id: picker
    property alias hour: hourBox.value
    property alias minute: minuteBox.value
    property alias second: secondBox.value
    property alias millisecond: millisecondBox.value
    property date inputTime

    spacing: 1

    function withComponent(setter) {
        var copy = isNaN(inputTime.getTime()) ? new Date() : new Date(inputTime.getTime())
        setter(copy)
        if (copy.getTime() !== inputTime.getTime())
            inputTime = copy
    }

    onInputTimeChanged: {
        if (isNaN(inputTime.getTime()))
            return
        if (hourBox.value !== inputTime.getHours())
            hourBox.value = inputTime.getHours()
        if (minuteBox.value !== inputTime.getMinutes())
            minuteBox.value = inputTime.getMinutes()
        if (secondBox.value !== inputTime.getSeconds())
            secondBox.value = inputTime.getSeconds()
        if (millisecondBox.value !== inputTime.getMilliseconds())
            millisecondBox.value = inputTime.getMilliseconds()
    }

    HorizontalSpinBox {
        id: hourBox
        objectName: "hourBox"
        from: 0
        to: 23
        value: 10
        header: Translator.strHour
        onValueChanged: picker.withComponent(function(d) { d.setHours(value) })
    }

    HorizontalSpinBox {
        id: minuteBox
        objectName: "minuteBox"
        from: 0
        to: 59
        value: 10
        header: Translator.strMinute
        onValueChanged: picker.withComponent(function(d) { d.setMinutes(value) })
    }

    HorizontalSpinBox {
        id: secondBox
        objectName: "secondBox"
        from: 0
        to: 59
        value: 10
        header: Translator.strSecond
        onValueChanged: picker.withComponent(function(d) { d.setSeconds(value) })
    }

    HorizontalSpinBox {
        id: millisecondBox
        objectName: "millisecondBox"
        from: 0
        to: 999
        value: 10
        header: Translator.strMillisecond
        onValueChanged: picker.withComponent(function(d) { d.setMilliseconds(value) })
    }
}
