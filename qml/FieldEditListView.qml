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
            topPadding: GlobalQmlHandler.sectionPadding
            bottomPadding: GlobalQmlHandler.sectionPadding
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
        // A field can change its type, as a text line that becomes a text area.
        readonly property string editor: listView.editorFor(model.fieldType)
        property bool created: false
        onEditorChanged: if (created) load()
        Component.onCompleted: {
            created = true
            load()
        }
        function load() {
            setSource(editor, { field: field, form: listView })
        }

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

    // What a form opens on: its first field when that takes text, so that
    // typing goes there; else its first enabled button, the action the form
    // offers (Record on the camera's controls), rather than a list whose
    // arrow keys would change a value at once; else its first control.
    function primaryControl() {
        var text = firstEditor(true)
        if (text)
            return text
        for (var i = 0; i < count; ++i) {
            var row = itemAtIndex(i)
            if (row && row.field && row.field.fieldType === GenericField.FT_Button) {
                var button = firstTabStop(row)
                if (button)
                    return button
            }
        }
        return firstEditor(false)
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

    // The document of the editor of a field type, under fields/.
    function editorFor(fieldType) {
        switch (fieldType) {
        case GenericField.FT_Generic: return "fields/GenericFieldEditor.qml"
        case GenericField.FT_InfoText: return "fields/InfoTextFieldEditor.qml"
        case GenericField.FT_Checkbox: return "fields/CheckboxFieldEditor.qml"
        case GenericField.FT_TextInput: return "fields/TextInputFieldEditor.qml"
        case GenericField.FT_TextArea: return "fields/TextAreaFieldEditor.qml"
        case GenericField.FT_IntInput: return "fields/IntInputFieldEditor.qml"
        case GenericField.FT_DoubleInput: return "fields/DoubleInputFieldEditor.qml"
        case GenericField.FT_ComboBox: return "fields/ComboBoxFieldEditor.qml"
        case GenericField.FT_ComboBoxButton: return "fields/ComboBoxButtonFieldEditor.qml"
        case GenericField.FT_Button: return "fields/ButtonFieldEditor.qml"
        case GenericField.FT_DateTime: return "fields/DateTimeFieldEditor.qml"
        case GenericField.FT_Time: return "fields/TimeFieldEditor.qml"
        case GenericField.FT_Date: return "fields/DateFieldEditor.qml"
        case GenericField.FT_HeaderFooterText: return "fields/HeaderFooterTextFieldEditor.qml"
        default: return ""
        }
    }
}
