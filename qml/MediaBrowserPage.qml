import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "./globals" 1.0
import "./FontAwesome" 1.0

// The media on the camera's card: tick files and download or delete them,
// sort the grid, or act on one file through its menu.
AbstractCameraPage {
    id: page
    objectName: "mediaBrowserPage"
    readonly property QtObject controller: helper

    QmlMediaBrowserHelperObject {
        id: helper
        windowId: page.uniqueWindowId
        appManager: AppManager
        camera: page.camera
    }

    CameraDropWatch {
        target: page.camera
    }

    // The first file, where the arrow keys, Space and Enter work; a card
    // without files opens on the page's first control.
    function focusOnOpen() {
        focusFirstOf([grid.count > 0 ? grid : null, firstTabStop(page)])
    }

    header: SimpleHeader {
        titleText: Translator.strMediaBrowser
        menuModel: helper.topMenus
    }

    MediaGridView {
        id: grid
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        model: helper.sortedMedia
        clickTicks: true
        emptyText: qsTr("There are no photos or videos on the camera.")
        onItemActivated: helper.openMediaItem(item)
        // The thumbnails of the rows on screen come first.
        onFirstShownIndexChanged: helper.showRows(firstShownIndex, lastShownIndex)
        onLastShownIndexChanged: helper.showRows(firstShownIndex, lastShownIndex)
        onMenuRequested: {
            helper.createPopupMenuForMediaItem(item)
            popupMenu.openAt(cell, x, y, page.contentItem, byKeyboard)
        }
    }

    PopupEntriesMenu {
        id: popupMenu
        entries: helper.popupMenuEntries
        returnFocusTo: grid
        onMenuClosed: helper.popupMenuClosed()
    }

    footer: SimpleFooter {
        menuModel: helper.bottomMenus
    }
}
