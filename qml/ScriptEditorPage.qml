import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "globals" 1.0
import "FontAwesome" 1.0

// The script being edited beside the list of step modules. A module is added
// by a double click or by dragging it onto the script; a step is moved by
// dragging it; a press held for a moment picks a row up.
AbstractHeaderFooterPage {
    id: page

    property AbstractCamera camera: null
    readonly property ScriptManager controller: manager
    readonly property int holdMs: 150
    // The row being dragged, for the edge scrolling of the script list.
    property Item draggedRow: null

    pageTitle: manager.parentWidget ? "" : Translator.strScripts
    topMenuModel: manager.topMenus
    bottomMenuModel: manager.bottomMenus

    ScriptManager {
        id: manager
        windowId: page.uniqueWindowId
        objectName: "scriptManager"
        camera: page.camera
        appManager: AppManager
        onRequestClose: page.closePage()
    }

    // Upper half of a row: before it; lower half: after it.
    function insertionIndex(row, dropY, rowIndex) {
        return dropY < row.height / 2 ? rowIndex : rowIndex + 1
    }

    Label {
        id: scriptTitle
        objectName: "scriptTitle"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: moduleColumn.left
        anchors.margins: 5
        elide: Text.ElideRight
        font.bold: true
        text: manager.loadedPreset ? manager.loadedPreset.label : ""
    }

    DropArea {
        id: freeArea
        objectName: "scriptFreeArea"
        anchors.fill: scriptList
        keys: ["module"]
        onDropped: {
            manager.addNewModule(-1, drop.source.moduleIndex)
            scriptList.positionViewAtEnd()
        }
    }

    ListView {
        id: scriptList
        objectName: "scriptList"
        anchors.top: scriptTitle.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: moduleColumn.left
        anchors.margins: 5
        clip: true
        spacing: 4
        model: manager.script

        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: stepRow
            objectName: "step_" + index
            readonly property AbstractScriptItem step: model.qtObject
            width: scriptList.width
            height: 56

            DropArea {
                anchors.fill: parent
                keys: ["module", "step"]
                onDropped: {
                    var target = page.insertionIndex(stepRow, drop.y, index)
                    if (drop.keys.indexOf("module") >= 0) {
                        manager.addNewModule(target, drop.source.moduleIndex)
                    } else {
                        var from = drop.source.stepIndex
                        if (from === index)
                            return
                        // Taking the step out first shifts the rows below it.
                        manager.moveModule(from, from < target ? target - 1 : target)
                    }
                    scriptList.positionViewAtIndex(Math.min(target, scriptList.count - 1), ListView.Contain)
                }
            }

            Rectangle {
                id: stepVisual
                property int stepIndex: index
                width: stepRow.width
                height: stepRow.height
                radius: 3
                color: stepMouse.held ? GlobalQmlHandler.accentColor : GlobalQmlHandler.sectionBackgroundColor
                opacity: stepMouse.held ? 0.8 : 1
                Drag.active: stepMouse.held && stepMouse.drag.active
                Drag.keys: ["step"]
                Drag.hotSpot.x: width / 2
                Drag.hotSpot.y: height / 2

                Column {
                    anchors.left: parent.left
                    anchors.right: stepDelete.left
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 5
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        font.bold: true
                        text: model.name
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: model.description
                    }
                }

                RoundControlButton {
                    id: stepDelete
                    objectName: "deleteStep"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: FontAwesome.symbols.fa_trash
                    ToolTip.text: Translator.strDelete
                    onClicked: manager.script.deleteEntry(stepRow.step)
                }

                states: State {
                    when: stepMouse.held
                    ParentChange { target: stepVisual; parent: page.contentItem }
                }
            }

            MouseArea {
                id: stepMouse
                property bool held: false
                anchors.fill: parent
                anchors.rightMargin: stepDelete.width
                pressAndHoldInterval: page.holdMs
                preventStealing: held
                drag.target: held ? stepVisual : undefined
                onPressAndHold: { held = true; page.draggedRow = stepVisual }
                onClicked: if (!held && stepRow.step) stepRow.step.showControls()
                onReleased: {
                    if (held)
                        stepVisual.Drag.drop()
                    held = false
                    page.draggedRow = null
                    stepVisual.x = 0
                    stepVisual.y = 0
                }
                onCanceled: { held = false; page.draggedRow = null; stepVisual.x = 0; stepVisual.y = 0 }
            }
        }

        // A row dragged near the top or bottom edge scrolls the list.
        Timer {
            interval: 50
            repeat: true
            running: page.draggedRow !== null
            onTriggered: {
                var point = page.draggedRow.mapToItem(scriptList, 0, page.draggedRow.height / 2)
                if (point.y < 30 && !scriptList.atYBeginning)
                    scriptList.contentY = Math.max(scriptList.originY, scriptList.contentY - 20)
                else if (point.y > scriptList.height - 30 && !scriptList.atYEnd)
                    scriptList.contentY = Math.min(scriptList.contentHeight - scriptList.height + scriptList.originY,
                                                   scriptList.contentY + 20)
            }
        }
    }

    Label {
        anchors.centerIn: scriptList
        width: scriptList.width * 0.8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        visible: scriptList.count === 0
        opacity: 0.7
        text: qsTr("Double-click a module, or drag it here, to add a step.")
    }

    Column {
        id: moduleColumn
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 5
        width: Math.max(150, Math.min(300, page.width / 3))
        spacing: 5

        Label {
            id: modulesTitle
            width: parent.width
            font.bold: true
            text: Translator.strModules
        }

        ListView {
            id: moduleList
            objectName: "moduleList"
            width: parent.width
            height: parent.height - modulesTitle.height - parent.spacing
            clip: true
            spacing: 4
            model: manager.modules

            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                id: moduleRow
                objectName: "module_" + index
                width: moduleList.width
                height: 40

                Rectangle {
                    id: moduleVisual
                    property int moduleIndex: index
                    width: moduleRow.width
                    height: moduleRow.height
                    radius: 3
                    color: moduleMouse.held ? GlobalQmlHandler.accentColor : GlobalQmlHandler.sectionBackgroundColor
                    opacity: moduleMouse.held ? 0.8 : 1
                    Drag.active: moduleMouse.held && moduleMouse.drag.active
                    Drag.keys: ["module"]
                    Drag.hotSpot.x: width / 2
                    Drag.hotSpot.y: height / 2

                    Label {
                        anchors.fill: parent
                        anchors.margins: 5
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        text: model.name
                    }

                    states: State {
                        when: moduleMouse.held
                        ParentChange { target: moduleVisual; parent: page.contentItem }
                    }
                }

                MouseArea {
                    id: moduleMouse
                    property bool held: false
                    anchors.fill: parent
                    pressAndHoldInterval: page.holdMs
                    preventStealing: held
                    drag.target: held ? moduleVisual : undefined
                    onPressAndHold: { held = true; page.draggedRow = moduleVisual }
                    onDoubleClicked: manager.addNewModuleDelayed(-1, index)
                    onReleased: {
                        if (held)
                            moduleVisual.Drag.drop()
                        held = false
                        page.draggedRow = null
                        moduleVisual.x = 0
                        moduleVisual.y = 0
                    }
                    onCanceled: { held = false; page.draggedRow = null; moduleVisual.x = 0; moduleVisual.y = 0 }
                }
            }
        }
    }
}
