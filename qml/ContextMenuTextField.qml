import QtQuick 2.9
import QtQuick.Controls 2.3
import com.vorlix 1.0

TextField {
    id: field
    selectByMouse: true
    persistentSelection: true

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
            enabled: field.selectedText.length > 0
            onTriggered: field.copy()
        }
        MenuItem {
            text: Translator.strCut
            enabled: field.selectedText.length > 0
            onTriggered: field.cut()
        }
        MenuItem {
            text: Translator.strPaste
            enabled: field.canPaste
            onTriggered: field.paste()
        }
        MenuItem {
            text: Translator.strSelectAll
            enabled: field.length > 0
            onTriggered: field.selectAll()
        }
    }
}
