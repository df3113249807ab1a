import QtQuick 2.13
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "globals" 1.0

// One row per field; the field's type picks the row's editor.
ListView {
    id: listView
    clip: true
    ScrollBar.vertical: ScrollBar {
        id: verticalBar
        policy: listView.contentHeight > listView.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    }

    section.property: "section"
    section.criteria: ViewSection.FullString
    section.delegate: Rectangle {
        width: listView.width
        height: sectionLabel.implicitHeight
        color: GlobalQmlHandler.sectionBackgroundColor

        Label {
            id: sectionLabel
            anchors.horizontalCenter: parent.horizontalCenter
            text: section
            font.bold: true
            topPadding: 10
            bottomPadding: 10
        }
    }

    // Every row exists, so that Tab reaches the editors out of view too.
    cacheBuffer: Math.max(0, count * 60)

    // Rows no wider than a form is read, centred in a wide window, and
    // never under the scroll bar: a unit at a row's end would hide there.
    readonly property real scrollBarRoom: verticalBar.policy === ScrollBar.AlwaysOn ? verticalBar.width + 4 : 0
    readonly property real rowWidth: Math.min(listView.width - scrollBarRoom, 640)

    delegate: Loader {
        id: rowLoader
        x: Math.max(0, Math.min((listView.width - width) / 2, listView.width - listView.scrollBarRoom - width))
        width: listView.rowWidth
        property GenericField field: listView.model ? listView.model.get(index) : null
        sourceComponent: listView.editorFor(model.fieldType)

        // An editor reached with Tab is brought into view.
        onActiveFocusChanged: {
            if (!activeFocus)
                return
            if (y < listView.contentY)
                listView.contentY = y
            else if (y + height > listView.contentY + listView.height)
                listView.contentY = y + height - listView.height
        }
    }

    // The root of every row editor: it collapses while its field is hidden.
    component FieldRow: ItemDelegate {
        property GenericField field: parent ? parent.field : null
        width: parent ? parent.width : 0
        visible: field ? field.visible : false
        height: visible ? implicitHeight : 0
    }

    component FieldLabel: Label {
        property GenericField field: null
        width: parent ? parent.width : 0
        text: field ? field.label : ""
        elide: Text.ElideRight
    }

    component UnitLabel: Label {
        property GenericField field: null
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: field && field.appendix ? field.appendix : ""
    }

    // The first control of a row, or of the item, that Tab reaches.
    function firstTabStop(item) {
        if (!item || !item.visible || !item.enabled)
            return null
        if (item.activeFocusOnTab)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = firstTabStop(item.children[i])
            if (found)
                return found
        }
        return null
    }

    // The form's first control; with textOnly, only when it takes text. A
    // combo box has a selectAll() too, so the text cursor tells them apart.
    function firstEditor(textOnly) {
        for (var i = 0; i < count; ++i) {
            var stop = firstTabStop(itemAtIndex(i))
            if (stop)
                return !textOnly || stop.cursorPosition !== undefined ? stop : null
        }
        return null
    }

    // A page that asks for text opens in its first field.
    function focusFirstTextField() {
        Qt.callLater(function() {
            var field = listView.firstEditor(true)
            if (field)
                field.forceActiveFocus(Qt.TabFocusReason)
        })
    }

    // The buttons that the same change enabled, as Stop (and Tag moment) are
    // when Record is pressed: the nearest of them takes the focus of a
    // button that the change disabled; else the nearest control after the
    // row, or before it.
    property var enabledNow: []
    function noteEnabled(button) {
        enabledNow.push(button)
        Qt.callLater(forgetEnabled)
    }
    function forgetEnabled() {
        enabledNow = []
    }
    function rowIndexOf(item) {
        for (var it = item; it; it = it.parent) {
            if (it.parent === contentItem)
                return indexAt(it.x, it.y + it.height / 2)
        }
        return -1
    }
    function successorOf(row) {
        var at = rowIndexOf(row)
        var best = null
        var bestDistance = count
        for (var i = 0; i < enabledNow.length; ++i) {
            var candidate = enabledNow[i]
            var distance = Math.abs(rowIndexOf(candidate) - at)
            if (candidate.visible && candidate.enabled && distance < bestDistance) {
                best = candidate
                bestDistance = distance
            }
        }
        if (best)
            return best
        for (var step = 1; at >= 0 && step < count; ++step) {
            var stop = firstTabStop(itemAtIndex(at + step)) || firstTabStop(itemAtIndex(at - step))
            if (stop)
                return stop
        }
        return null
    }

    function editorFor(fieldType) {
        switch (fieldType) {
        case GenericField.FT_Generic: return genericEditor
        case GenericField.FT_InfoText: return infoTextEditor
        case GenericField.FT_Checkbox: return checkboxEditor
        case GenericField.FT_TextInput: return textInputEditor
        case GenericField.FT_TextArea: return textAreaEditor
        case GenericField.FT_IntInput: return intInputEditor
        case GenericField.FT_DoubleInput: return doubleInputEditor
        case GenericField.FT_ComboBox: return comboBoxEditor
        case GenericField.FT_ComboBoxButton: return comboBoxButtonEditor
        case GenericField.FT_Button: return buttonEditor
        case GenericField.FT_DateTime: return dateTimeEditor
        case GenericField.FT_Time: return timeEditor
        case GenericField.FT_Date: return dateEditor
        case GenericField.FT_HeaderFooterText: return headerFooterEditor
        default: return null
        }
    }

    Component {
        id: genericEditor
        FieldRow {
            enabled: field ? field.enabled : false
            contentItem: Label {
                text: field ? field.label : ""
                wrapMode: Text.WordWrap
            }
        }
    }

    Component {
        id: infoTextEditor
        FieldRow {
            enabled: field ? field.enabled : false
            contentItem: Label {
                text: field ? field.label : ""
                wrapMode: Text.WordWrap
                font.italic: true
            }
        }
    }

    Component {
        id: checkboxEditor
        FieldRow {
            id: row
            // A disabled row shows its editor dimmed and must not act either.
            onClicked: if (field && field.enabled) field.checked = !field.checked
            contentItem: CheckBox {
                objectName: "editor"
                enabled: row.field ? row.field.enabled : false
                text: row.field ? row.field.label : ""
                checked: row.field ? row.field.checked : false
                onToggled: if (row.field && row.field.checked !== checked) row.field.checked = checked
            }
        }
    }

    Component {
        id: textInputEditor
        FieldRow {
            id: row
            readonly property bool hasApplyButton: field ? field.applyButtonText !== "" : false
            contentItem: Column {
                FieldLabel { field: row.field }
                Row {
                    width: parent.width
                    spacing: 5
                    enabled: row.field ? row.field.enabled : false

                    AdvancedTextField {
                        id: textEditor
                        objectName: "editor"
                        width: parent.width - unitLabel.width - parent.spacing
                               - (row.hasApplyButton ? applyButton.width + parent.spacing : 0)
                        text: row.field ? row.field.text : ""
                        placeholderText: row.field ? row.field.placeholder : ""
                        readOnly: row.field ? row.field.readonly : false
                        echoMode: row.field && row.field.isPassword ? TextInput.Password : TextInput.Normal
                        onEditingFinished: {
                            if (row.field && !row.hasApplyButton && row.field.text !== text)
                                row.field.text = text
                        }
                    }
                    UnitLabel { id: unitLabel; field: row.field }
                    Button {
                        id: applyButton
                        objectName: "applyButton"
                        text: row.field ? row.field.applyButtonText : ""
                        visible: row.hasApplyButton
                        onClicked: if (row.field) row.field.text = textEditor.text
                    }
                }
            }
        }
    }

    Component {
        id: textAreaEditor
        FieldRow {
            id: row
            contentItem: Column {
                FieldLabel { field: row.field }
                Row {
                    width: parent.width
                    spacing: 5
                    enabled: row.field ? row.field.enabled : false

                    AdvancedTextArea {
                        objectName: "editor"
                        width: parent.width - unitLabel.width - parent.spacing
                        text: row.field ? row.field.text : ""
                        placeholderText: row.field ? row.field.placeholder : ""
                        readOnly: row.field ? row.field.readonly : false
                        onEditingFinished: if (row.field && row.field.text !== text) row.field.text = text
                    }
                    UnitLabel { id: unitLabel; field: row.field }
                }
            }
        }
    }

    Component {
        id: intInputEditor
        FieldRow {
            id: row
            contentItem: Column {
                FieldLabel { field: row.field }
                Row {
                    width: parent.width
                    spacing: 5
                    enabled: row.field ? row.field.enabled : false

                    SpinBox {
                        objectName: "editor"
                        width: parent.width - unitLabel.width - parent.spacing
                        from: row.field ? row.field.minimum : 0
                        to: row.field ? row.field.maximum : 1
                        stepSize: row.field ? row.field.stepSize : 1
                        editable: row.field ? row.field.editable : false
                        value: row.field ? row.field.value : 0
                        textFromValue: function(value) { return value.toString() }
                        valueFromText: function(text) { return parseInt(text, 10) }
                        onValueModified: if (row.field && row.field.value !== value) row.field.value = value
                    }
                    UnitLabel { id: unitLabel; field: row.field }
                }
            }
        }
    }

    Component {
        id: doubleInputEditor
        FieldRow {
            id: row
            readonly property int devisor: field && field.devisor ? field.devisor : 1
            contentItem: Column {
                FieldLabel { field: row.field }
                Row {
                    width: parent.width
                    spacing: 5
                    enabled: row.field ? row.field.enabled : false

                    Item {
                        width: parent.width - unitLabel.width - parent.spacing
                        height: doubleBox.implicitHeight
                        DoubleSpinBox {
                            id: doubleBox
                            objectName: "editor"
                            devisor: row.devisor
                            decimals: row.field ? row.field.decimals : 0
                            from: row.field ? Math.round(row.field.minimum * row.devisor) : 0
                            to: row.field ? Math.round(row.field.maximum * row.devisor) : 1
                            stepSize: row.field ? Math.round(row.field.stepSize * row.devisor) : 1
                            editable: row.field ? row.field.editable : false
                            value: row.field && !isNaN(row.field.value) ? Math.round(row.field.value * row.devisor) : 0
                            onValueModified: if (row.field && row.field.value !== realValue) row.field.value = realValue
                        }
                    }
                    UnitLabel { id: unitLabel; field: row.field }
                }
            }
        }
    }

    Component {
        id: comboBoxEditor
        FieldRow {
            id: row
            contentItem: Column {
                enabled: row.field ? row.field.enabled : false
                FieldLabel { field: row.field }
                ComboBox {
                    objectName: "editor"
                    width: parent.width
                    model: row.field ? row.field.rows : null
                    textRole: row.field ? row.field.textRole : ""
                    currentIndex: row.field ? row.field.currentIndex : -1
                    // A field with no choice yet shows none, not the first row.
                    displayText: currentIndex < 0 ? "" : currentText
                    onActivated: if (row.field && row.field.currentIndex !== index) row.field.currentIndex = index
                }
            }
        }
    }

    Component {
        id: comboBoxButtonEditor
        FieldRow {
            id: row
            readonly property bool hasButton: field ? field.buttonText !== "" : false
            contentItem: Column {
                FieldLabel { field: row.field; visible: text !== "" }
                Row {
                    width: parent.width
                    spacing: 5
                    enabled: row.field ? row.field.enabled : false

                    ComboBox {
                        objectName: "editor"
                        width: parent.width - (row.hasButton ? sideButton.width + parent.spacing : 0)
                        model: row.field ? row.field.model : null
                        textRole: row.field ? row.field.textRole : ""
                        currentIndex: row.field ? row.field.currentIndex : -1
                        onActivated: if (row.field && row.field.currentIndex !== index) row.field.currentIndex = index
                    }
                    Button {
                        id: sideButton
                        objectName: "sideButton"
                        text: row.field ? row.field.buttonText : ""
                        visible: row.hasButton
                        highlighted: row.field ? row.field.buttonHighlighted : false
                        onClicked: if (row.field) row.field.buttonClicked()
                    }
                }
            }
        }
    }

    Component {
        id: buttonEditor
        FieldRow {
            id: row
            onClicked: if (field && field.enabled) field.clicked()
            contentItem: Item {
                implicitHeight: button.implicitHeight
                Button {
                    id: button
                    objectName: "editor"
                    anchors.horizontalCenter: parent.horizontalCenter
                    enabled: row.field ? row.field.enabled : false
                    text: row.field ? row.field.label : ""
                    highlighted: row.field ? row.field.highlighted : false
                    width: {
                        var wanted = row.field ? row.field.buttonWidth : -1
                        if (wanted < 0)
                            return parent.width
                        return wanted === 0 ? implicitWidth : wanted
                    }
                    onClicked: if (row.field) row.field.clicked()
                    onEnabledChanged: if (enabled) listView.noteEnabled(button)
                    FocusHandover {
                        target: button
                        successor: function() { return listView.successorOf(row) }
                    }
                }
            }
        }
    }

    Component {
        id: dateTimeEditor
        FieldRow {
            id: row
            onFieldChanged: if (field) dateTimePicker.selectedDate = field.dateTime
            contentItem: Column {
                FieldLabel { field: row.field }
                SimpleDateTimePicker {
                    id: dateTimePicker
                    objectName: "editor"
                    width: parent.width
                    enabled: row.field ? row.field.enabled : false
                    showNowButton: row.field ? row.field.showNowButton : false
                    showSetButton: row.field ? row.field.showSetButton : false
                    onSetClicked: if (row.field) row.field.setClicked()
                    onSelectedDateChanged: {
                        if (row.field && row.field.dateTime.getTime() !== selectedDate.getTime())
                            row.field.dateTime = selectedDate
                    }
                    Connections {
                        target: row.field
                        ignoreUnknownSignals: true
                        function onDateTimeChanged(dateTime) {
                            if (dateTimePicker.selectedDate.getTime() !== dateTime.getTime())
                                dateTimePicker.selectedDate = dateTime
                        }
                    }
                }
            }
        }
    }

    Component {
        id: timeEditor
        FieldRow {
            id: row
            onFieldChanged: {
                if (!field)
                    return
                timePicker.hour = field.hours
                timePicker.minute = field.minutes
                timePicker.second = field.seconds
            }
            contentItem: Column {
                FieldLabel { field: row.field }
                SimpleTimePicker {
                    id: timePicker
                    objectName: "editor"
                    anchors.horizontalCenter: parent.horizontalCenter
                    enabled: row.field ? row.field.enabled : false
                    millisecond: 0
                    onHourChanged: if (row.field && row.field.hours !== hour) row.field.hours = hour
                    onMinuteChanged: if (row.field && row.field.minutes !== minute) row.field.minutes = minute
                    onSecondChanged: if (row.field && row.field.seconds !== second) row.field.seconds = second
                    Connections {
                        target: row.field
                        ignoreUnknownSignals: true
                        function onHoursChanged(hours) { timePicker.hour = hours }
                        function onMinutesChanged(minutes) { timePicker.minute = minutes }
                        function onSecondsChanged(seconds) { timePicker.second = seconds }
                    }
                }
            }
        }
    }

    Component {
        id: dateEditor
        FieldRow {
            id: row
            onFieldChanged: if (field) datePicker.inputDate = field.date
            contentItem: Column {
                FieldLabel { field: row.field }
                SimpleDatePicker {
                    id: datePicker
                    objectName: "editor"
                    anchors.horizontalCenter: parent.horizontalCenter
                    enabled: row.field ? row.field.enabled : false
                    onInputDateChanged: {
                        if (row.field && row.field.date.getTime() !== inputDate.getTime())
                            row.field.date = inputDate
                    }
                    Connections {
                        target: row.field
                        ignoreUnknownSignals: true
                        function onDateChanged(date) {
                            if (datePicker.inputDate.getTime() !== date.getTime())
                                datePicker.inputDate = date
                        }
                    }
                }
            }
        }
    }

    Component {
        id: headerFooterEditor
        FieldRow {
            id: row
            onClicked: if (field && field.enabled) field.clicked()
            contentItem: Column {
                Label {
                    objectName: "headerLabel"
                    width: parent.width
                    text: row.field ? row.field.label + ":" : ""
                    font.bold: true
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "footerLabel"
                    width: parent.width
                    text: row.field ? row.field.footer : ""
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
