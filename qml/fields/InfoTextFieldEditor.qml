import QtQuick 2.15
import QtQuick.Controls 2.2

// FT_InfoText: a note, in italics.
FieldRow {
    id: row
    enabled: field.enabled
    contentItem: Label {
        text: row.field.label
        wrapMode: Text.WordWrap
        font.italic: true
    }
}
