import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "globals" 1.0
import "FontAwesome" 1.0

// The exposure series of the loaded preset: one block per shot with its
// settings; tapping a block opens the shot's form.
AbstractHeaderFooterPage {
    id: page

    property AbstractCamera camera: null
    readonly property HdrManager controller: manager

    pageTitle: manager.parentWidget ? "" : Translator.strHDR + (manager.loadedPresetName ? " - " + manager.loadedPresetName : "")
    topMenuModel: manager.topMenus
    bottomMenuModel: manager.bottomMenus

    HdrManager {
        id: manager
        windowId: page.uniqueWindowId
        objectName: "hdrManager"
        camera: page.camera
        appManager: AppManager
        onRequestClose: page.closePage()
    }

    // The first shot; without shots the page's first control, which adds one.
    function focusOnOpen() {
        focusFirstOf([shotList.count > 0 ? shotList.itemAtIndex(0) : null, firstTabStop(page)])
    }

    // Escape and the other back keys leave as Close does: the edits are kept.
    function handleClose() {
        manager.requestClose()
        return true
    }

    ListView {
        id: shotList
        objectName: "shotList"
        anchors.fill: parent
        anchors.margins: GlobalQmlHandler.margin
        spacing: GlobalQmlHandler.wideSpacing
        clip: true
        model: manager.images

        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: block
            objectName: "shot_" + index
            readonly property AbstractHdrItem shot: model.qtObject
            width: shotList.width
            height: Math.max(labelFlow.height, deleteButton.height) + 12
            // A Tab stop of its own: Space or Enter opens the shot's form.
            activeFocusOnTab: true
            Keys.onSpacePressed: if (block.shot) block.shot.showControls()
            Keys.onReturnPressed: if (block.shot) block.shot.showControls()
            Keys.onEnterPressed: if (block.shot) block.shot.showControls()
            onActiveFocusChanged: if (activeFocus) shotList.positionViewAtIndex(index, ListView.Contain)

            FocusRing {
                visible: block.activeFocus
            }

            MouseArea {
                anchors.fill: parent
                onClicked: if (block.shot) block.shot.showControls()
            }

            Flow {
                id: labelFlow
                anchors.left: parent.left
                anchors.right: deleteButton.left
                anchors.rightMargin: GlobalQmlHandler.margin
                spacing: 15

                Repeater {
                    model: block.shot ? block.shot.labels : null
                    delegate: Column {
                        Label {
                            font.bold: true
                            text: model.label
                        }
                        Label {
                            font.pointSize: 10
                            text: model.value !== undefined && model.value !== null ? model.value : ""
                        }
                    }
                }
            }

            RoundControlButton {
                id: deleteButton
                objectName: "deleteShot"
                anchors.right: parent.right
                anchors.verticalCenter: labelFlow.verticalCenter
                text: FontAwesome.symbols.fa_trash
                ToolTip.text: Translator.strDelete
                onClicked: manager.images.deleteEntry(block.shot)
            }

            Rectangle {
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: shotList.width / 2
                height: 2
                color: GlobalQmlHandler.accentColor
            }
        }
    }

    Label {
        anchors.centerIn: parent
        width: parent.width * 0.8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        visible: shotList.count === 0
        opacity: 0.7
        text: qsTr("No shots yet. Add one with the + button at the top.")
    }
}
