import QtQuick 2.13
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "globals" 1.0
import "FontAwesome" 1.0

// The script being edited beside the list of step modules. A module is added
// by a double click, by Enter or by dragging it onto the script; a step is
// moved by dragging it or with Ctrl+Up and Ctrl+Down; a press held for a
// moment picks a row up.
AbstractHeaderFooterPage {
    id: page
    objectName: "scriptEditorPage"

    property AbstractCamera camera: null
    readonly property ScriptManager controller: manager
    readonly property int holdMs: 150
    // The row being dragged, for the edge scrolling of the script list.
    property Item draggedRow: null

    // A keyboard user starts in the script, or in the modules while the
    // script has no step: Enter there adds the first.
    function focusOnOpen() {
        focusFirstOf([scriptList.count > 0 ? scriptList : null, moduleList])
    }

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

    // Escape and the other back keys leave as Close does: the edits are kept.
    function handleClose() {
        manager.requestClose()
        return true
    }

    // Where a row dropped at a point of the script list lands: before a step
    // on its upper half, after it on its lower half, before the next step in
    // the gap above that one, and after the last one (-1) below all steps.
    // Worked out from the point itself, since the list may have scrolled
    // under a row that is held still.
    function dropTarget(x, y) {
        var point = scriptList.contentItem.mapFromItem(dropArea, x, y)
        var index = scriptList.indexAt(point.x, point.y)
        if (index < 0)
            index = scriptList.indexAt(point.x, point.y + scriptList.spacing)
        if (index < 0)
            return -1
        var row = scriptList.itemAtIndex(index)
        return point.y - row.y < row.height / 2 ? index : index + 1
    }

    // The line between the rows where a dragged row would land.
    function showDropMarker() {
        if (!dropArea.containsDrag || scriptList.count === 0) {
            dropMarker.visible = false
            return
        }
        var target = dropTarget(dropArea.drag.x, dropArea.drag.y)
        var row = scriptList.itemAtIndex(target >= 0 && target < scriptList.count ? target : scriptList.count - 1)
        if (!row) {
            dropMarker.visible = false
            return
        }
        var above = target >= 0 && target < scriptList.count
        dropMarker.y = above ? row.y - (scriptList.spacing + dropMarker.height) / 2
                             : row.y + row.height + (scriptList.spacing - dropMarker.height) / 2
        dropMarker.visible = true
    }

    function dropOnScript(drop) {
        var target = dropTarget(drop.x, drop.y)
        if (drop.keys.indexOf("module") >= 0) {
            var before = scriptList.count
            manager.addNewModule(target, drop.source.moduleIndex)
            // Without a loaded script the step comes after the name prompt.
            if (scriptList.count === before)
                return
            scriptList.currentIndex = target < 0 ? scriptList.count - 1 : target
        } else {
            var from = drop.source.stepIndex
            if (target < 0)
                target = scriptList.count
            // Taking the step out first shifts the rows below it.
            var to = from < target ? target - 1 : target
            if (to !== from)
                manager.moveModule(from, to)
            scriptList.currentIndex = to
        }
        scriptList.positionViewAtIndex(scriptList.currentIndex, ListView.Contain)
    }

    // The current step one row up or down; the keyboard's place goes with it.
    function moveCurrentStep(offset) {
        var from = scriptList.currentIndex
        var to = from + offset
        if (from < 0 || to < 0 || to >= scriptList.count)
            return
        manager.moveModule(from, to)
        scriptList.currentIndex = to
        scriptList.positionViewAtIndex(to, ListView.Contain)
    }

    // The current module after the current step, or at the end of a script
    // without a current step.
    function addCurrentModule() {
        if (moduleList.currentIndex < 0)
            return
        var before = scriptList.count
        var target = scriptList.currentIndex >= 0 && scriptList.currentIndex < before ? scriptList.currentIndex + 1 : -1
        manager.addNewModule(target, moduleList.currentIndex)
        if (scriptList.count > before) {
            scriptList.currentIndex = target < 0 ? scriptList.count - 1 : target
            scriptList.positionViewAtIndex(scriptList.currentIndex, ListView.Contain)
        }
    }

    Label {
        id: scriptTitle
        objectName: "scriptTitle"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: moduleColumn.left
        anchors.margins: GlobalQmlHandler.margin
        elide: Text.ElideRight
        font.bold: true
        text: manager.loadedPreset ? manager.loadedPreset.label : ""
    }

    // One drop target over the whole script list, rows and free space alike.
    DropArea {
        id: dropArea
        objectName: "scriptDropArea"
        anchors.fill: scriptList
        keys: ["module", "step"]
        onEntered: page.showDropMarker()
        onPositionChanged: page.showDropMarker()
        onExited: dropMarker.visible = false
        onDropped: {
            dropMarker.visible = false
            page.dropOnScript(drop)
        }
    }

    ListView {
        id: scriptList
        objectName: "scriptList"
        anchors.top: scriptTitle.bottom
        anchors.bottom: keyboardHint.top
        anchors.left: parent.left
        anchors.right: moduleColumn.left
        anchors.margins: GlobalQmlHandler.margin
        clip: true
        spacing: 4
        focus: true
        activeFocusOnTab: count > 0
        keyNavigationEnabled: true
        // A held row keeps the mouse: a list that flicks would take it
        // away. (preventStealing would not do: it keeps the grab before the
        // drag starts, and the MouseArea then never starts it.)
        interactive: page.draggedRow === null
        model: manager.script

        Keys.onPressed: {
            var step = currentItem ? currentItem.step : null
            if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down) && (event.modifiers & Qt.ControlModifier)) {
                page.moveCurrentStep(event.key === Qt.Key_Up ? -1 : 1)
                event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                if (step)
                    step.showControls()
                event.accepted = true
            } else if (event.key === Qt.Key_Delete) {
                if (step)
                    manager.script.deleteEntry(step)
                event.accepted = true
            }
        }

        ScrollBar.vertical: ScrollBar {}

        // A child of the list's content, so it scrolls with the rows.
        Rectangle {
            id: dropMarker
            objectName: "dropMarker"
            x: 0
            z: 2
            width: scriptList.width
            height: 3
            radius: 1
            visible: false
            color: GlobalQmlHandler.focusColor
        }

        delegate: Item {
            id: stepRow
            objectName: "step_" + index
            readonly property AbstractScriptItem step: model.qtObject
            width: scriptList.width
            height: 56

            Rectangle {
                id: stepVisual
                objectName: "stepVisual"
                property int stepIndex: index
                width: stepRow.width
                height: stepRow.height
                radius: 3
                color: stepMouse.held ? GlobalQmlHandler.accentColor : GlobalQmlHandler.sectionBackgroundColor
                opacity: stepMouse.held ? 0.8 : 1
                Drag.active: stepMouse.held && stepMouse.drag.active
                Drag.keys: ["step"]
                // The row lands where the pointer is, wherever the row was taken.
                Drag.hotSpot.x: stepMouse.holdX
                Drag.hotSpot.y: stepMouse.holdY

                // At the row's start, as the modules' names: centred in the
                // wide row they lay under a dialog centred on the window, such
                // as the file dialog of an export, and the steps seemed
                // nameless while it was open.
                Column {
                    anchors.left: parent.left
                    anchors.right: stepDelete.left
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: GlobalQmlHandler.margin
                    Label {
                        objectName: "stepName"
                        width: parent.width
                        elide: Text.ElideRight
                        font.bold: true
                        text: model.name
                    }
                    Label {
                        objectName: "stepDescription"
                        width: parent.width
                        elide: Text.ElideRight
                        text: model.description
                    }
                }

                RoundControlButton {
                    id: stepDelete
                    objectName: "deleteStep"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    // The Delete key does this for the keyboard, so Tab leaves the list at once.
                    focusPolicy: Qt.NoFocus
                    text: FontAwesome.symbols.fa_trash
                    ToolTip.text: Translator.strDelete
                    onClicked: manager.script.deleteEntry(stepRow.step)
                }

                // Faint while the module list has the keys: the place a module goes after.
                FocusRing {
                    visible: (scriptList.activeFocus || moduleList.activeFocus) && stepRow.ListView.isCurrentItem
                             && !stepMouse.held
                    opacity: scriptList.activeFocus ? 1 : 0.4
                }

                states: State {
                    when: stepMouse.held
                    ParentChange { target: stepVisual; parent: page.contentItem }
                }
            }

            MouseArea {
                id: stepMouse
                property bool held: false
                property real holdX: 0
                property real holdY: 0
                anchors.fill: parent
                anchors.rightMargin: stepDelete.width
                // The row follows the pointer without the lag of the drag threshold.
                drag.smoothed: false
                pressAndHoldInterval: page.holdMs
                drag.target: held ? stepVisual : undefined
                // The current row outlives scrolling out of view, so the held
                // row stays while the list scrolls under it.
                onPressAndHold: {
                    scriptList.currentIndex = index
                    holdX = mouse.x
                    holdY = mouse.y
                    held = true
                    page.draggedRow = stepVisual
                }
                onClicked: {
                    scriptList.currentIndex = index
                    if (!held && stepRow.step)
                        stepRow.step.showControls()
                }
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
                var point = page.draggedRow.mapToItem(scriptList, page.draggedRow.Drag.hotSpot.x,
                                                      page.draggedRow.Drag.hotSpot.y)
                // A module still over the module list leaves the script where it is.
                if (point.x < 0 || point.x > scriptList.width)
                    return
                if (point.y < 30 && !scriptList.atYBeginning)
                    scriptList.contentY = Math.max(scriptList.originY, scriptList.contentY - 20)
                else if (point.y > scriptList.height - 30 && !scriptList.atYEnd)
                    scriptList.contentY = Math.min(scriptList.contentHeight - scriptList.height + scriptList.originY,
                                                   scriptList.contentY + 20)
                page.showDropMarker()
            }
        }
    }

    Label {
        id: keyboardHint
        objectName: "keyboardHint"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: moduleColumn.left
        anchors.margins: GlobalQmlHandler.margin
        wrapMode: Text.WordWrap
        opacity: 0.7
        font.pointSize: 8
        text: qsTr("Ctrl+Up or Ctrl+Down moves the selected step, Enter edits it, Delete removes it. In the module list (Tab), Enter adds the selected module after the selected step.")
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
        anchors.margins: GlobalQmlHandler.margin
        width: Math.max(150, Math.min(300, page.width / 3))
        spacing: GlobalQmlHandler.spacing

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
            activeFocusOnTab: true
            keyNavigationEnabled: true
            interactive: page.draggedRow === null
            model: manager.modules

            Keys.onReturnPressed: page.addCurrentModule()
            Keys.onEnterPressed: page.addCurrentModule()
            Keys.onSpacePressed: page.addCurrentModule()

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
                    // The row lands where the pointer is, wherever the row was taken.
                    Drag.hotSpot.x: moduleMouse.holdX
                    Drag.hotSpot.y: moduleMouse.holdY

                    Label {
                        anchors.fill: parent
                        anchors.margins: GlobalQmlHandler.margin
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        text: model.name
                    }

                    FocusRing {
                        visible: moduleList.activeFocus && moduleRow.ListView.isCurrentItem && !moduleMouse.held
                    }

                    states: State {
                        when: moduleMouse.held
                        ParentChange { target: moduleVisual; parent: page.contentItem }
                    }
                }

                MouseArea {
                    id: moduleMouse
                    property bool held: false
                    property real holdX: 0
                    property real holdY: 0
                    anchors.fill: parent
                    drag.smoothed: false
                    pressAndHoldInterval: page.holdMs
                    drag.target: held ? moduleVisual : undefined
                    onPressAndHold: {
                        holdX = mouse.x
                        holdY = mouse.y
                        held = true
                        page.draggedRow = moduleVisual
                    }
                    onClicked: moduleList.currentIndex = index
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
