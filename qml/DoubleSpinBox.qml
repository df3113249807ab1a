import QtQuick 2.9
import QtQuick.Controls 2.2

// Holds a decimal number as an integer scaled by devisor.
SpinBox {
    id: box
    property int devisor: 1000
    property int decimals: 3
    readonly property real realValue: value / devisor

    width: parent ? parent.width : implicitWidth
    editable: true

    // Typed text is in the shown unit, so the limits are checked in that unit too.
    validator: DoubleValidator {
        bottom: Math.min(box.from, box.to) / box.devisor
        top: Math.max(box.from, box.to) / box.devisor
        decimals: box.decimals
        notation: DoubleValidator.StandardNotation
        locale: box.locale.name
    }

    textFromValue: function(value, locale) {
        return Number(value / box.devisor).toLocaleString(locale, 'f', box.decimals)
    }

    valueFromText: function(text, locale) {
        return Math.round(Number.fromLocaleString(locale, text) * box.devisor)
    }
}
