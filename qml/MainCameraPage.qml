import QtQuick 2.9
import QtQuick.Controls 2.0
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0
import "globals" 1.0

AbstractPage {
    id: page

    property AbstractCamera camera: null

    function focusOnOpen() {
        Qt.callLater(function() {
            var tile = itemsListView.itemAtIndex(Math.max(0, itemsListView.currentIndex))
            if (tile)
                tile.forceActiveFocus(Qt.TabFocusReason)
        })
    }

    CameraDropWatch {
        target: page.camera
        staysWhileReconnecting: true
    }

    GridView {
        id: itemsListView
        objectName: "itemsListView"

        property real targetCellWidth: Math.min(300, parent.width * 0.9)

        width: Math.max(Math.floor(parent.width * 0.9 / targetCellWidth), 1) * Math.min(targetCellWidth, parent.width * 0.9)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: GlobalQmlHandler.margin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: GlobalQmlHandler.margin
        clip: true
        cellWidth: targetCellWidth
        cellHeight: 150
        // Every tile exists, so that Tab reaches the ones out of view too; the
        // scroll bar stays in sight while some tiles are out of view.
        cacheBuffer: Math.max(0, count * cellHeight)
        ScrollBar.vertical: ScrollBar {
            policy: itemsListView.contentHeight > itemsListView.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        model: AppFunctionItemList {
            appManager: AppManager
            camera: page.camera
        }

        delegate: CameraSelectionButton {
            id: itemsGridCell
            objectName: "functionTile_" + index

            property AppFunctionItem item: itemsListView.model.get(index)

            width: itemsListView.cellWidth - 5
            height: itemsListView.cellHeight - 5
            iconUrl: item ? GlobalSettings.convertToUrl(item.iconPath) : ""
            mainTitle: item ? item.name : ""
            onClicked: item.execute()
        }
    }

    footer: Rectangle {
        width: page.width
        height: 50
        color: "black"

        Row {
            anchors.centerIn: parent
            spacing: GlobalQmlHandler.spacing

            Button {
                id: btnDisconnect
                objectName: "btnDisconnect"
                text: Translator.strDisconnect
                onClicked: {
                    page.camera.disconnectFromCamera()
                    AppManager.requestAllSubViewsClose()
                }
            }
        }
    }
}
