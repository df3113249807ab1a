import QtQuick 2.15
import QtQuick.Controls 2.2
import com.vorlix 1.0

// The root of every row editor: it edits its field and collapses while the
// field is hidden. The form's list is there for the editors that hand the
// focus on to another row.
ItemDelegate {
    required property GenericField field
    required property ListView form
    width: parent ? parent.width : 0
    visible: field.visible
    height: visible ? implicitHeight : 0

    // Gives the field a value its editor took, unless the field has it
    // already or is gone (an editor may still report while its form closes).
    function write(name, value) {
        if (field && field[name] !== value)
            field[name] = value
    }
    function writeDate(name, value) {
        if (field && field[name].getTime() !== value.getTime())
            field[name] = value
    }
}
