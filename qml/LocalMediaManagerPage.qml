import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "./globals" 1.0
import "./FontAwesome" 1.0

// The media files that stayed in the download folder: open, share or delete
// them; the check boxes select files for a delete of several.
AbstractCameraPage {
    id: page
    objectName: "localMediaPage"
    readonly property QtObject controller: helper

    QmlLocalMediaHelperObject {
        id: helper
        windowId: page.uniqueWindowId
        appManager: AppManager
    }

    header: SimpleHeader {
        titleText: Translator.strLocalMediaBrowser
        menuModel: helper.topMenus
    }

    MediaGridView {
        id: grid
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        model: helper.sortedMedia
        clickTicks: false
        emptyText: qsTr("There are no media files in the download folder. Downloaded files go to the photo library; only those it did not take stay here.")
        onItemActivated: helper.openMediaItem(item)
        onMenuRequested: {
            helper.createPopupMenuForMediaItem(item)
            popupMenu.openAt(cell, x, y, page.contentItem)
        }
    }

    PopupEntriesMenu {
        id: popupMenu
        entries: helper.popupMenuEntries
        onMenuClosed: {
            helper.popupMenuClosed()
            grid.forceActiveFocus()
        }
    }

    footer: SimpleFooter {
        menuModel: helper.bottomMenus
    }
}
