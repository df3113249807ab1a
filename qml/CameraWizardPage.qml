import QtQuick 2.9
import QtQuick.Controls 2.0
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0

AbstractCameraWizardPage {
    id: instructionPage

    property AddCameraInstruction instruction: null
    property AddCameraHelper helper: null

    showBackButton: instruction ? instruction.hasPrevious : false
    showNextButton: instruction ? instruction.hasNext : false
    headerTitle: instruction ? instruction.title : ""
    subHeaderTitle: instruction ? instruction.subTitle : ""
    helpUrl: instruction ? instruction.videoLink : ""

    onBtnNextPressed: instructionPage.nextPressed()

    function nextPressed() {
        processInstruction()
    }

    function processInstruction() {
        if (helper)
            helper.processInstruction(instruction)
    }

    function btnCancelPressed() {
        if (helper)
            helper.deleteLater()
        instructionPage.closeAllPages()
    }

    Connections {
        target: instructionPage.helper
        function onFinished() {
            instructionPage.helper.deleteLater()
            instructionPage.closeAllPages()
        }
    }

    Component.onDestruction: {
        if (helper)
            helper.instructionClosed(instruction)
    }
}
