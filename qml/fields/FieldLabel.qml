import QtQuick 2.15
import QtQuick.Controls 2.2
import com.vorlix 1.0

Label {
    required property GenericField field
    width: parent ? parent.width : 0
    text: field.label
    elide: Text.ElideRight
}
