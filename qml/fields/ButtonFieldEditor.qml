import QtQuick 2.15
import QtQuick.Controls 2.2
import ".."

// FT_Button: a button as wide as the row, as its text or as the field asks.
// When pressing it disables it, the focus goes to a button the same change
// enabled, as Stop is when Record is pressed.
FieldRow {
    id: row
    onClicked: if (field && field.enabled) field.clicked()
    contentItem: Item {
        implicitHeight: button.implicitHeight
        Button {
            id: button
            objectName: "editor"
            anchors.horizontalCenter: parent.horizontalCenter
            enabled: row.field.enabled
            text: row.field.label
            highlighted: row.field.highlighted
            width: {
                var wanted = row.field.buttonWidth
                if (wanted < 0)
                    return parent.width
                return wanted === 0 ? implicitWidth : wanted
            }
            onClicked: if (row.field) row.field.clicked()
            onEnabledChanged: if (enabled) row.form.noteEnabled(button)
            FocusHandover {
                target: button
                successor: function() { return row.form.successorOf(row) }
            }
        }
    }
}
