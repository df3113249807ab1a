import QtQuick 2.9
import QtQuick.Controls 2.2

// A header over "+", the number and "-"; stepping past either end wraps around.
Column {
    id: spinBox
    property alias header: lblHeader.text
    property int from: 0
    property int to: 99
    property int value: 0

    function typedNumber() {
        return parseInt(numberField.text, 10)
    }

    function showValue() {
        numberField.text = Qt.binding(function() { return spinBox.value.toString() })
    }

    // An empty field steps from the bound it starts at.
    function increase() {
        var n = typedNumber()
        if (isNaN(n))
            value = from
        else
            value = (n + 1 > to || n + 1 < from) ? from : n + 1
        showValue()
    }

    function decrease() {
        var n = typedNumber()
        if (isNaN(n))
            value = to
        else
            value = (n - 1 < from || n - 1 > to) ? to : n - 1
        showValue()
    }

    function applyTyped() {
        var n = typedNumber()
        if (isNaN(n) || n < from)
            value = from
        else if (n > to)
            value = to
        else if (n !== value)
            value = n
        showValue()
    }

    Label {
        id: lblHeader
        width: numberField.width
        horizontalAlignment: Text.AlignHCenter
    }

    Button {
        objectName: "increaseButton"
        width: numberField.width
        text: "+"
        autoRepeat: true
        onClicked: spinBox.increase()
    }

    TextField {
        id: numberField
        objectName: "numberField"
        width: 60
        horizontalAlignment: Text.AlignHCenter
        inputMethodHints: Qt.ImhDigitsOnly
        text: spinBox.value.toString()
        onEditingFinished: spinBox.applyTyped()
    }

    Button {
        objectName: "decreaseButton"
        width: numberField.width
        text: "-"
        autoRepeat: true
        onClicked: spinBox.decrease()
    }
}
