import QtQuick 2.15
import QtQuick.Controls 2.2
import com.vorlix 1.0

// The unit after a value, such as "s" or "%".
Label {
    required property GenericField field
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    text: field.appendix ? field.appendix : ""
}
