import QtQuick 2.15
import QtQuick.Controls 2.2

// FT_Generic: the field's label as a line of text.
FieldRow {
    id: row
    enabled: field.enabled
    contentItem: Label {
        text: row.field.label
        wrapMode: Text.WordWrap
    }
}
