import QtQuick 2.15
import QtQuick.Controls 2.2
import "../globals" 1.0

// FT_ComboBoxButton: a choice with a button beside it that acts on it.
FieldRow {
    id: row
    readonly property bool hasButton: field.buttonText !== ""
    contentItem: Column {
        FieldLabel { field: row.field; visible: text !== "" }
        Row {
            width: parent.width
            spacing: GlobalQmlHandler.spacing
            enabled: row.field.enabled

            ComboBox {
                objectName: "editor"
                width: parent.width - (row.hasButton ? sideButton.width + parent.spacing : 0)
                model: row.field.model
                textRole: row.field.textRole
                currentIndex: row.field.currentIndex
                onActivated: row.write("currentIndex", index)
            }
            Button {
                id: sideButton
                objectName: "sideButton"
                text: row.field.buttonText
                visible: row.hasButton
                highlighted: row.field.buttonHighlighted
                onClicked: if (row.field) row.field.buttonClicked()
            }
        }
    }
}
