import QtQuick 2.15
import QtQuick.Controls 2.2

// FT_HeaderFooterText: the label in bold over a text, such as a battery
// level or a version; the row acts as a button.
FieldRow {
    id: row
    onClicked: if (field && field.enabled) field.clicked()
    contentItem: Column {
        Label {
            objectName: "headerLabel"
            width: parent.width
            text: row.field.label + ":"
            font.bold: true
            elide: Text.ElideRight
        }
        Label {
            objectName: "footerLabel"
            width: parent.width
            text: row.field.footer
            wrapMode: Text.WordWrap
        }
    }
}
