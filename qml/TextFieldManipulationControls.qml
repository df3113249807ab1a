import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "FontAwesome" 1.0
import "globals" 1.0

Row {
    id: controls
    property real btnSize: 50
    property Item textControl: null

    readonly property bool hasSelection: textControl ? textControl.selectedText.length > 0 : false
    // Buttons for a touch screen: with a mouse and a keyboard they would push
    // the form down under the pointer as the field takes the focus, and the
    // field's context menu and the usual shortcuts do their work.
    property bool touchScreen: Qt.platform.os === "android" || Qt.platform.os === "ios"

    spacing: GlobalQmlHandler.spacing
    visible: touchScreen && textControl !== null && textControl.activeFocus && GlobalSettings.isMobilePlatform()

    TopBarButton {
        objectName: "copyButton"
        width: controls.btnSize
        height: controls.btnSize
        focusPolicy: Qt.NoFocus
        text: FontAwesome.symbols.fa_copy
        ToolTip.text: Translator.strCopy
        visible: controls.hasSelection
        onClicked: controls.textControl.copy()
    }
    TopBarButton {
        objectName: "cutButton"
        width: controls.btnSize
        height: controls.btnSize
        focusPolicy: Qt.NoFocus
        text: FontAwesome.symbols.fa_cut
        ToolTip.text: Translator.strCut
        visible: controls.hasSelection
        onClicked: controls.textControl.cut()
    }
    TopBarButton {
        objectName: "pasteButton"
        width: controls.btnSize
        height: controls.btnSize
        focusPolicy: Qt.NoFocus
        text: FontAwesome.symbols.fa_paste
        ToolTip.text: Translator.strPaste
        visible: controls.textControl ? controls.textControl.canPaste : false
        onClicked: controls.textControl.paste()
    }
    TopBarButton {
        objectName: "selectAllButton"
        width: controls.btnSize
        height: controls.btnSize
        focusPolicy: Qt.NoFocus
        text: FontAwesome.symbols.fa_paragraph
        ToolTip.text: Translator.strSelectAll
        visible: controls.textControl ? controls.textControl.length > 0 : false
        onClicked: controls.textControl.selectAll()
    }
}
