import QtQuick 2.9
import QtQuick.Controls 2.2

Row {
    id: picker
    property alias day: dayBox.value
    property alias month: monthBox.currentIndex
    property alias year: yearBox.value
    property date inputDate
    readonly property ListModel months: ListModel {}

    spacing: 1

    function daysInMonth(year, month) {
        return new Date(year, month + 1, 0).getDate()
    }

    // The day is kept inside the chosen month: 31 January with February
    // chosen becomes the last day of February, not a day in March.
    function assign(year, month, day) {
        var base = isNaN(inputDate.getTime()) ? new Date() : inputDate
        var copy = new Date(base.getTime())
        copy.setDate(1)
        copy.setFullYear(year)
        copy.setMonth(month)
        copy.setDate(Math.min(day, daysInMonth(year, month)))
        if (copy.getTime() !== inputDate.getTime())
            inputDate = copy
        else
            showDate()
    }

    function showDate() {
        if (isNaN(inputDate.getTime()))
            return
        if (dayBox.value !== inputDate.getDate())
            dayBox.value = inputDate.getDate()
        if (monthBox.currentIndex !== inputDate.getMonth())
            monthBox.currentIndex = inputDate.getMonth()
        if (yearBox.value !== inputDate.getFullYear())
            yearBox.value = inputDate.getFullYear()
    }

    function current() {
        return isNaN(inputDate.getTime()) ? new Date() : inputDate
    }

    onInputDateChanged: showDate()

    Component.onCompleted: {
        var date = new Date(2017, 0, 1)
        for (var i = 0; i < 12; ++i) {
            var name = Qt.formatDate(date, "MMMM")
            months.append({ "name": name, "value": i })
            monthMetrics.text = name
            widestMonth = Math.max(widestMonth, monthMetrics.advanceWidth)
            date.setDate(date.getDate() + 31)
        }
        showDate()
    }

    SpinBox {
        id: dayBox
        objectName: "dayBox"
        from: 1
        to: 31
        editable: true
        onValueModified: picker.assign(picker.current().getFullYear(), picker.current().getMonth(), value)
    }

    // The month list is as wide as the widest month's name, so that none is cut.
    property real widestMonth: 0
    TextMetrics {
        id: monthMetrics
        font: monthBox.font
    }

    ComboBox {
        id: monthBox
        objectName: "monthBox"
        model: picker.months
        textRole: "name"
        width: Math.max(implicitWidth, Math.ceil(picker.widestMonth) + leftPadding + rightPadding + 8)
        onActivated: if (index >= 0) picker.assign(picker.current().getFullYear(), index, picker.current().getDate())
    }

    SpinBox {
        id: yearBox
        objectName: "yearBox"
        from: 1900
        to: 2200
        editable: true
        inputMethodHints: Qt.ImhDigitsOnly
        textFromValue: function(value) { return value.toString() }
        valueFromText: function(text) { return parseInt(text, 10) }
        onValueModified: picker.assign(value, picker.current().getMonth(), picker.current().getDate())
    }
}
