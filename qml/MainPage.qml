import QtQuick 2.9
import QtQuick.Window 2.2
import QtQuick.Controls 2.0
import QtQuick.Layouts 1.3
import QtGraphicalEffects 1.0
import QtQuick.Controls.Material 2.1
import QtQuick.Controls.Universal 2.1
import com.vorlix 1.0
import "FontAwesome" 1.0
import "globals" 1.0

Page {
    id: appPage

    readonly property var referenceWindow: ApplicationWindow.window

    // The one tooltip that every control shows follows its control's hover
    // and focus alone: as a popup that closes on Escape it would take the
    // key from the page whenever the focused control shows its name.
    Component.onCompleted: ToolTip.toolTip.closePolicy = Popup.NoAutoClose
    readonly property bool handlesDialogs: !GlobalSettings.isDesktopVersion

    // The pages are made here and pushed as objects: the stack view destroys
    // the pages it makes itself whenever they leave it, and a page below the
    // top must be able to leave while the pages above it stay as they are.
    function pushPage(document, args) {
        var component = Qt.createComponent(document)
        if (component.status !== Component.Ready) {
            console.warn("Cannot open " + document + ": " + component.errorString())
            return null
        }
        var page = component.createObject(stackView, args ? args : {})
        if (!page)
            return null
        if (page.destroyWhenRemoved !== undefined)
            page.destroyWhenRemoved = true
        return stackView.push(page)
    }

    // Closes the page with that uniqueWindowId wherever it is in the stack;
    // nothing happens when no such page is open. The main page stays.
    function closePage(windowId) {
        var index = -1
        for (var i = 1; i < stackView.depth; ++i) {
            if (stackView.get(i).uniqueWindowId === windowId)
                index = i
        }
        if (index < 0)
            return
        if (index === stackView.depth - 1) {
            stackView.pop()
            return
        }
        // The stack view takes pages only from the top: the pages above leave
        // for a moment, kept, and come back in their order.
        var above = []
        for (var j = index + 1; j < stackView.depth; ++j) {
            var page = stackView.get(j)
            page.keptOnRemoval = true
            above.push(page)
        }
        stackView.pop(stackView.get(index - 1), StackView.Immediate)
        stackView.push(above, StackView.Immediate)
    }

    function openDialog(document, properties) {
        var component = Qt.createComponent(document)
        if (component.status !== Component.Ready) {
            console.warn("Cannot open " + document + ": " + component.errorString())
            return null
        }
        properties.referenceWindow = appPage.referenceWindow
        var dialog = component.createObject(appPage, properties)
        if (dialog)
            dialog.open()
        return dialog
    }

    function popToMainPage() {
        var item = stackView.find(function(item) { return item.objectName === "mainPage" })
        if (item)
            stackView.pop(item)
    }

    Connections {
        target: AppManager
        ignoreUnknownSignals: true

        function onShowCameraModelSelectionView(helper) {
            appPage.pushPage("qrc:/qml/CameraModelSelectionPage.qml", { "helper": helper })
        }
        function onShowAddCameraInstruction(instruction, helper) {
            var documents = {}
            documents[AddCameraInstruction.PT_List] = "qrc:/qml/ListCameraWizardPage.qml"
            documents[AddCameraInstruction.PT_Swipe] = "qrc:/qml/SwipeCameraWizardPage.qml"
            documents[AddCameraInstruction.PT_Fields] = "qrc:/qml/FieldsCameraWizardPage.qml"
            var document = documents[instruction.pageType]
            if (document)
                appPage.pushPage(document, { "helper": helper, "instruction": instruction })
        }
        function onShowMainCameraPage(camera) {
            appPage.pushPage("qrc:/qml/MainCameraPage.qml", { "camera": camera })
        }
        function onShowHdrToolPage(camera) {
            if (appPage.handlesDialogs)
                appPage.pushPage("qrc:/qml/HdrPage.qml", { "camera": camera })
        }
        function onShowScriptingToolPage(camera) {
            if (appPage.handlesDialogs)
                appPage.pushPage("qrc:/qml/ScriptEditorPage.qml", { "camera": camera })
        }
        function onShowMediaManager(camera) {
            if (appPage.handlesDialogs)
                appPage.pushPage("MediaBrowserPage.qml", { "camera": camera })
        }
        function onShowLivePreview(camera) {
            if (appPage.handlesDialogs)
                appPage.pushPage("LivePreviewPage.qml", { "camera": camera })
        }
        function onShowDownloadManager() {
            if (appPage.handlesDialogs)
                appPage.pushPage("DownloadManagerPage.qml", {})
        }
        function onShowLocaMediaManager() {
            if (appPage.handlesDialogs)
                appPage.pushPage("LocalMediaManagerPage.qml", {})
        }
        function onShowFieldEditPage(title, fields, bottomMenus, topMenus, cancelable, modal, dialogSize) {
            if (appPage.handlesDialogs)
                appPage.pushPage("FieldEditPage.qml", {
                    "bottomMenuModel": bottomMenus,
                    "fields": fields,
                    "isCancelable": cancelable,
                    "pageTitle": title,
                    "topMenuModel": topMenus
                })
        }
        function onRequestCurrentSubViewClose(windowId) {
            appPage.closePage(windowId)
        }
        function onRequestAllSubViewsClose() {
            appPage.popToMainPage()
        }
        function onShowMessageDialog(title, message) {
            if (appPage.handlesDialogs)
                appPage.openDialog("SimpleMessageDialog.qml", { "message": message, "title": title })
        }
        function onShowQuestionDialog(info) {
            if (appPage.handlesDialogs)
                appPage.openDialog("SimpleQuestionDialog.qml", { "helperObject": info })
        }
        function onShowProgressDialog(info) {
            if (appPage.handlesDialogs)
                appPage.openDialog("SimpleProgressDialog.qml", { "helperObject": info })
        }
        function onShowListSelectionDialog(info) {
            if (appPage.handlesDialogs)
                appPage.openDialog("ListSelectionDialog.qml", { "helperObject": info })
        }
        function onShowTextInputDialog(info) {
            if (appPage.handlesDialogs)
                appPage.openDialog("SimpleTextInputDialog.qml", { "helperObject": info })
        }
        function onShowFieldEditDialog(title, fields, cancelable, modal, dialogSize, requestCloseObject) {
            if (appPage.handlesDialogs)
                appPage.openDialog("FieldEditDialog.qml", {
                    "dialogSize": dialogSize,
                    "fields": fields,
                    "isCancelable": cancelable,
                    "requestCloseObject": requestCloseObject ? requestCloseObject : null,
                    "title": title
                })
        }
        function onShowToast(message, useAlternativeColor, duration) {
            if (!appPage.handlesDialogs)
                return
            var component = Qt.createComponent("ToastMessage.qml")
            var toast = component.createObject(appPage, {
                "duration": duration === undefined ? 3000 : duration,
                "message": message,
                "referenceWindow": appPage.referenceWindow,
                "useAlternativeColor": useAlternativeColor
            })
            if (toast)
                toast.show()
        }
    }

    StackView {
        id: stackView
        objectName: "stackView"
        anchors.fill: parent
        focus: true
        initialItem: mainPage

        onCurrentItemChanged: {
            var item = currentItem
            if (!item || item.isRegisteredOnStack !== false)
                return
            item.closePage.connect(function() { appPage.closePage(item.uniqueWindowId) })
            item.closeAllPages.connect(appPage.popToMainPage)
            item.isRegisteredOnStack = true
        }

        Keys.onBackPressed: {
            if (depth < 2 || (depth === 2 && !currentItem.backKeyLeavesFirstPage)) {
                event.accepted = false
                return
            }
            event.accepted = true
            if (!currentItem.handleClose())
                pop()
        }
    }

    AbstractPage {
        id: mainPage
        objectName: "mainPage"
        visible: false

        Component.onCompleted: {
            AppManager.setInitialized()
            Qt.callLater(giveOpeningFocus)
        }

        function focusOnOpen() {
            btnAddNewCamera.forceActiveFocus(Qt.TabFocusReason)
        }

        Flow {
            id: mainFlow
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: GlobalQmlHandler.margin
            spacing: GlobalQmlHandler.spacing
            width: Math.min(340, mainPage.width * 0.9)

            MainButton {
                id: btnAddNewCamera
                objectName: "btnAddNewCamera"
                width: Math.min(340, mainFlow.width)
                symbolText: FontAwesome.symbols.fa_plus
                text: Translator.strAddCamera
                bgColor: GlobalQmlHandler.markColor
                onClicked: AppManager.addCameraWizard()
            }
        }

        GridView {
            id: camerasListView
            objectName: "camerasListView"
            property real targetCellWidth: Math.min(300, mainPage.width * 0.9)

            width: Math.max(Math.floor(mainPage.width * 0.9 / targetCellWidth), 1)
                   * Math.min(targetCellWidth, mainPage.width * 0.9)
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: mainFlow.bottom
            anchors.topMargin: GlobalQmlHandler.margin
            anchors.bottom: parent.bottom
            anchors.bottomMargin: GlobalQmlHandler.margin
            clip: true
            cellWidth: targetCellWidth
            cellHeight: 200
            // Every tile exists, so that Tab reaches the ones out of view too.
            cacheBuffer: Math.max(0, count * cellHeight)
            model: AppManager.cameras
            ScrollBar.vertical: ScrollBar {
                policy: camerasListView.contentHeight > camerasListView.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

            delegate: CameraSelectionButton {
                id: cameraGridCell
                property AbstractCamera camera: camerasListView.model ? camerasListView.model.get(index) : null

                width: camerasListView.cellWidth - 5
                height: camerasListView.cellHeight - 5
                iconUrl: camera && camera.model ? GlobalSettings.convertToUrl(camera.model.iconPath) : ""
                subTitle: camera && camera.model ? camera.model.name : ""
                mainTitle: camera ? camera.name : ""

                function showPopupMenu(delegateClicked) {
                    if (delegateClicked && cameraGridCell.pressX !== undefined) {
                        popupMenu.x = pressX
                        popupMenu.y = pressY
                    } else {
                        popupMenu.x = x
                        popupMenu.y = mapToItem(mainPage, 0, 0).y - height
                    }
                    popupMenu.open()
                }

                onClicked: AppManager.connectToCameraWithProgress(camera)
                onPressAndHold: showPopupMenu(true)
                // The Menu key and Shift+F10: the menu over the tile, on its first entry.
                Keys.onMenuPressed: {
                    popupMenu.x = width / 2
                    popupMenu.y = height / 2
                    popupMenu.openByKeyboard()
                }

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    onClicked: {
                        popupMenu.x = mouse.x
                        popupMenu.y = mouse.y
                        popupMenu.open()
                    }
                }

                KeyboardMenu {
                    id: popupMenu
                    modal: true
                    MenuItem {
                        text: Translator.strConnectToCamera
                        onTriggered: AppManager.connectToCameraWithProgress(cameraGridCell.camera)
                    }
                    MenuItem {
                        text: Translator.strDelete
                        onTriggered: AppManager.deleteCamera(cameraGridCell.camera)
                    }
                    MenuItem {
                        text: Translator.strOptions
                        onTriggered: cameraGridCell.camera.showCameraOptionsUI()
                    }
                }
            }
        }

        footer: SimpleFooter {
            objectName: "mainFooter"
            menuModel: AppManager.topMenus ? AppManager.topMenus : null
        }
    }
}
