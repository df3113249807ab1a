import QtQuick 2.9
import QtQuick.Controls 2.0
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0
import "globals" 1.0

AbstractPage {
    id: wizardPage

    property alias headerTitle: lblHeadline.text
    property alias subHeaderTitle: lblSubHeadline.text
    property alias showCancelButton: btnCancel.visible
    property alias showBackButton: btnBack.visible
    property alias showNextButton: btnNext.visible
    property string helpUrl: ""

    signal btnNextPressed()

    function btnBackPressed() {
        wizardPage.closePage()
    }

    // What Enter does where no control takes it: the page's own action
    // (a form's button), else Next. False when the page has none.
    function primaryAction() {
        return btnNextAction()
    }
    function btnNextAction() {
        if (!btnNext.visible || !btnNext.enabled)
            return false
        wizardPage.btnNextPressed()
        return true
    }
    Keys.onReturnPressed: event.accepted = wizardPage.primaryAction()
    Keys.onEnterPressed: event.accepted = wizardPage.primaryAction()

    function focusOnOpen() {
        defaultFocus()
    }
    function defaultFocus() {
        var buttons = [btnNext, btnBack, btnCancel]
        for (var i = 0; i < buttons.length; ++i) {
            if (buttons[i].visible && buttons[i].enabled) {
                buttons[i].forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    function btnCancelPressed() {
        wizardPage.closeAllPages()
    }

    // Escape, Alt+Left and the mouse's back button do what Back does, and on
    // a page without Back (the first) what Cancel does, which leaves too.
    backKeyLeavesFirstPage: true
    function handleClose() {
        if (btnBack.visible && btnBack.enabled)
            wizardPage.btnBackPressed()
        else
            wizardPage.btnCancelPressed()
        return true
    }

    header: Rectangle {
        width: wizardPage.width
        height: 80
        color: "black"
        clip: true

        Column {
            x: 10
            y: 10
            width: parent.width

            Label {
                id: lblHeadline
                objectName: "lblHeadline"
                width: parent.width - 20
                color: "white"
                font.pointSize: 20
                font.bold: false
                elide: Text.ElideRight
            }

            Row {
                width: parent.width - 20

                Item {
                    width: 5
                    height: 5
                }

                Label {
                    id: lblSubHeadline
                    objectName: "lblSubHeadline"
                    width: parent.width - 5
                    color: "white"
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    footer: Rectangle {
        width: wizardPage.width
        height: 50
        color: "black"

        Row {
            anchors.centerIn: parent
            spacing: GlobalQmlHandler.spacing

            Button {
                id: btnBack
                objectName: "btnBack"
                text: Translator.strBack
                onClicked: wizardPage.btnBackPressed()
            }

            Button {
                id: btnCancel
                objectName: "btnCancel"
                text: Translator.strCancel
                onClicked: wizardPage.btnCancelPressed()
            }

            Button {
                id: btnHelp
                objectName: "btnHelp"
                text: Translator.strHelp
                visible: wizardPage.helpUrl !== ""
                onClicked: Qt.openUrlExternally(wizardPage.helpUrl)
            }

            Button {
                id: btnNext
                objectName: "btnNext"
                text: Translator.strNext
                highlighted: true
                onClicked: wizardPage.btnNextPressed()
            }
        }
    }
}
