import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "./globals" 1.0
import "./FontAwesome" 1.0

// The media files that stayed in the download folder, under a note of where
// downloads end up: open, share or delete them; the check boxes select files
// for a delete of several.
AbstractCameraPage {
    id: page
    objectName: "localMediaPage"
    readonly property QtObject controller: helper

    QmlLocalMediaHelperObject {
        id: helper
        windowId: page.uniqueWindowId
        appManager: AppManager
    }

    // The first file, where the arrow keys, Space and Enter work; a card
    // without files opens on the page's first control.
    function focusOnOpen() {
        focusFirstOf([grid.count > 0 ? grid : null, firstTabStop(page)])
    }

    header: SimpleHeader {
        titleText: Translator.strLocalMediaBrowser
        menuModel: helper.topMenus
    }

    Label {
        id: foldersNote
        objectName: "foldersNote"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: grid.width
        topPadding: 8
        bottomPadding: 8
        leftPadding: 10
        rightPadding: 10
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        text: helper.foldersNote
    }

    MediaGridView {
        id: grid
        anchors.top: foldersNote.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        model: helper.sortedMedia
        clickTicks: false
        emptyText: qsTr("There are no media files in the download folder.")
        onItemActivated: helper.openMediaItem(item)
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
