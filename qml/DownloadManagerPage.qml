import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Controls.Universal 2.2
import com.vorlix 1.0
import "./globals" 1.0
import "./FontAwesome" 1.0

// Every entry of the download queue, in queue order, with its status and
// progress. Click or Enter opens an entry's menu; a double click opens the
// downloaded file.
AbstractPage {
    id: page
    objectName: "downloadManagerPage"
    readonly property QtObject controller: helper

    QmlDownloadManagerHelperObject {
        id: helper
        windowId: page.uniqueWindowId
        appManager: AppManager
    }

    // The first entry, whose menu Enter opens; an empty queue opens on the
    // page's first control.
    function focusOnOpen() {
        focusFirstOf([list.count > 0 ? list : null, firstTabStop(page)])
    }

    header: SimpleHeader {
        titleText: Translator.strDownloadManager
        menuModel: helper.topMenus
    }

    function statusColor(item) {
        if (!item)
            return "white"
        switch (item.downloadStatus) {
        case MediaDownloadItem.DS_Downloading: return "lightgreen"
        case MediaDownloadItem.DS_Canceled: return "magenta"
        case MediaDownloadItem.DS_Failed: return "red"
        case MediaDownloadItem.DS_Finished: return "green"
        default: return "white"
        }
    }

    function openMenu(index, row, px, py, byKeyboard) {
        var item = AppManager.mediaDownloader.get(index)
        if (!item)
            return
        list.currentIndex = index
        helper.createPopupMenuForDownloadItem(item)
        popupMenu.openAt(row, px, py, page.contentItem, byKeyboard)
    }

    ListView {
        id: list
        objectName: "downloadList"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        // Rows of a readable length on wide windows.
        width: Math.min(parent.width, 900)
        clip: true
        focus: true
        activeFocusOnTab: count > 0
        keyNavigationEnabled: true
        model: AppManager.mediaDownloader
        ScrollBar.vertical: ScrollBar {}

        Keys.onReturnPressed: page.openMenu(currentIndex, currentItem, 0, 0, true)
        Keys.onEnterPressed: page.openMenu(currentIndex, currentItem, 0, 0, true)
        Keys.onMenuPressed: page.openMenu(currentIndex, currentItem, 0, 0, true)
        Keys.onSpacePressed: page.openMenu(currentIndex, currentItem, 0, 0, true)

        Label {
            objectName: "emptyText"
            anchors.centerIn: parent
            width: parent.width * 0.8
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            visible: list.count === 0
            text: qsTr("No downloads. Choose files in the media browser and download them.")
        }

        delegate: ItemDelegate {
            id: row
            objectName: "downloadRow_" + index
            readonly property MediaDownloadItem downloadItem: index >= 0 ? AppManager.mediaDownloader.get(index) : null
            width: list.width
            height: content.height + 2 * spacing
            focusPolicy: Qt.NoFocus
            // The view hands its focus to the current row, which the window
            // presses with Space for Enter too: the keys open the menu at
            // once, on its first entry, where a click waits for a second one.
            Keys.onSpacePressed: page.openMenu(index, row, 0, 0, true)
            // The menu waits out a double click: once open, it would take the
            // second click itself.
            property point clickPoint
            onClicked: {
                clickPoint = Qt.point(pressX, pressY)
                menuDelay.restart()
            }
            onDoubleClicked: {
                menuDelay.stop()
                helper.openDownloadedItem(downloadItem)
            }
            onPressAndHold: page.openMenu(index, row, pressX, pressY)

            Timer {
                id: menuDelay
                interval: Qt.styleHints.mouseDoubleClickInterval
                onTriggered: page.openMenu(index, row, row.clickPoint.x, row.clickPoint.y)
            }

            // The keyboard's place, as a frame that keeps the status colours readable.
            FocusRing {
                objectName: "focusRing"
                visible: list.activeFocus && row.ListView.isCurrentItem
            }

            Column {
                id: content
                x: row.leftPadding
                y: row.spacing
                width: row.width - row.leftPadding - row.rightPadding
                spacing: 2

                Row {
                    spacing: GlobalQmlHandler.spacing
                    width: parent.width

                    ImageItem {
                        id: icon
                        width: GlobalQmlHandler.markSize
                        height: GlobalQmlHandler.markSize
                        image: row.downloadItem && row.downloadItem.media ? row.downloadItem.media.icon : undefined
                    }

                    Column {
                        anchors.verticalCenter: icon.verticalCenter
                        width: parent.width - icon.width - parent.spacing

                        Label {
                            objectName: "fileName"
                            width: parent.width
                            elide: Text.ElideRight
                            text: row.downloadItem && row.downloadItem.media ? row.downloadItem.media.readableName : ""
                        }
                        Label {
                            objectName: "status"
                            width: parent.width
                            elide: Text.ElideRight
                            font.pointSize: 8
                            color: page.statusColor(row.downloadItem)
                            // A failure says why, so the user need not guess;
                            // a whole body being synced is no longer downloading.
                            text: !row.downloadItem ? ""
                                  : row.downloadItem.savingCopy ? qsTr("Saving the copy to the disk")
                                  : row.downloadItem.getStringForDownloadStatus(row.downloadItem.downloadStatus)
                                    + (row.downloadItem.errorMessage !== "" ? ": " + row.downloadItem.errorMessage : "")
                                    + (row.downloadItem.deleteFromCameraPending
                                       ? "; " + qsTr("its delete from the camera waits to be sent") : "")
                                    + (row.downloadItem.keptOnCameraReason !== ""
                                       ? "; " + qsTr("it stays on the camera: %1").arg(row.downloadItem.keptOnCameraReason)
                                       : "")
                        }
                        Label {
                            objectName: "place"
                            width: parent.width
                            elide: Text.ElideMiddle
                            font.pointSize: 8
                            visible: text !== ""
                            text: row.downloadItem && row.downloadItem.downloadStatus === MediaDownloadItem.DS_Finished
                                  ? helper.placeText(row.downloadItem.downloadedFilePath) : ""
                        }
                    }
                }

                ProgressBar {
                    objectName: "progress"
                    readonly property bool endedShort: !!row.downloadItem
                        && (row.downloadItem.downloadStatus === MediaDownloadItem.DS_Failed
                            || row.downloadItem.downloadStatus === MediaDownloadItem.DS_Canceled)
                    width: parent.width
                    from: 0
                    to: 1
                    readonly property bool finished: !!row.downloadItem
                        && row.downloadItem.downloadStatus === MediaDownloadItem.DS_Finished
                    // A finished file is whole, whatever the progress could
                    // count (an empty file, a reply of no length).
                    value: finished ? 1 : !row.downloadItem ? 0
                         : Math.min(row.downloadItem.downloadProgress, endedShort ? 99 : 100) / 100
                    // How far an entry got before it failed, in its status
                    // colour: never a bar that looks finished.
                    Universal.accent: endedShort ? page.statusColor(row.downloadItem) : GlobalQmlHandler.accentColor
                }
            }
        }
    }

    PopupEntriesMenu {
        id: popupMenu
        entries: helper.popupMenuEntries
        returnFocusTo: list
        onMenuClosed: helper.popupMenuClosed()
    }

    footer: SimpleFooter {
        menuModel: helper.bottomMenus
    }
}
