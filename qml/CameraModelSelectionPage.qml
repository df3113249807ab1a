import QtQuick 2.9
import QtQuick.Controls 2.0
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0

AbstractCameraWizardPage {
    id: selectionPage

    property SelectCameraModelHelper helper: null
    onHelperChanged: if (helper) helper.windowId = uniqueWindowId
    Component.onCompleted: if (helper) helper.windowId = uniqueWindowId

    showBackButton: false
    showNextButton: false
    headerTitle: Translator.strCameraModelHeadline
    subHeaderTitle: Translator.strCameraModelSubHeadline

    // The first model, where Down and Up move on.
    function focusOnOpen() {
        Qt.callLater(function() {
            var row = listView.itemAtIndex(Math.max(0, listView.currentIndex))
            if (row)
                row.forceActiveFocus(Qt.TabFocusReason)
        })
    }

    function btnCancelPressed() {
        if (helper)
            helper.finished(CameraModel.NoModel)
        selectionPage.closeAllPages()
    }

    ListView {
        id: listView
        objectName: "listView"
        anchors.fill: parent
        clip: true
        model: CameraModelList { withOlderGeneration: true }
        // Every model's row exists, so that Tab reaches the ones out of view too.
        cacheBuffer: Math.max(0, count * 80)
        ScrollBar.vertical: ScrollBar {
            policy: listView.contentHeight > listView.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        delegate: CameraModelButton {
            objectName: "modelButton_" + modelId
            cameraName: name
            imageUrl: GlobalSettings.convertToUrl(iconPath)
            onClicked: {
                if (selectionPage.helper)
                    selectionPage.helper.finished(listView.model.get(index).modelId)
            }
        }
    }

    Component.onDestruction: {
        if (helper)
            helper.deleteLater()
    }
}
