import QtQuick 2.9
import QtQuick.Controls 2.3
import com.vorlix 1.0

Column {
    id: column
    property alias text: textArea.text
    property alias placeholderText: textArea.placeholderText
    property alias readOnly: textArea.readOnly

    signal editingFinished(string text)

    function append(text) {
        textArea.append(text)
    }

    TextFieldManipulationControls {
        textControl: textArea
    }

    TextArea {
        id: textArea
        objectName: "textArea"
        width: column.width
        selectByMouse: true
        persistentSelection: true
        wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
        onActiveFocusChanged: if (!activeFocus) column.editingFinished(text)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            cursorShape: Qt.IBeamCursor
            onClicked: contextMenu.popup()
        }

        Menu {
            id: contextMenu
            MenuItem {
                text: Translator.strCopy
                enabled: textArea.selectedText.length > 0
                onTriggered: textArea.copy()
            }
            MenuItem {
                text: Translator.strCut
                enabled: textArea.selectedText.length > 0
                onTriggered: textArea.cut()
            }
            MenuItem {
                text: Translator.strPaste
                enabled: textArea.canPaste
                onTriggered: textArea.paste()
            }
        }
    }
}
