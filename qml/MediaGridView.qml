import QtQuick 2.15
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "globals" 1.0
import "FontAwesome" 1.0

// The grid of thumbnails of the media pages: one cell per file with its
// thumbnail, a check box for the selection and its name. Keyboard: the arrow
// keys move, Space ticks, Enter opens the entry's menu, the menu key too.
GridView {
    id: grid
    objectName: "mediaGrid"

    // Ticks the file on a click; otherwise a click opens its menu.
    property bool clickTicks: true
    property string emptyText: ""

    // The cells on screen, whole or in part, first to last; -1 when none.
    readonly property int columns: Math.max(1, Math.floor(width / cellWidth))
    readonly property int firstShownIndex: count > 0 ? Math.min(count - 1, rowAt(contentY - originY) * columns) : -1
    readonly property int lastShownIndex: count > 0
                                          ? Math.min(count, (rowAt(contentY - originY + height - 1) + 1) * columns) - 1
                                          : -1

    function rowAt(y) {
        return Math.max(0, Math.floor(y / cellHeight))
    }

    // The file of a cell was double-clicked.
    signal itemActivated(QtObject item)
    // The file's menu was asked for at (x, y) of `cell`, by a key or the mouse.
    signal menuRequested(QtObject item, Item cell, real x, real y, bool byKeyboard)

    // The glyph shown for a file without thumbnail.
    function placeholderGlyph(item) {
        if (!item)
            return ""
        if (item.mediaType === MediaItem.MT_Video)
            return FontAwesome.symbols.fa_file_video_o
        return FontAwesome.symbols.fa_file_image_o
    }

    function itemAt(index) {
        return model && index >= 0 ? model.get(index) : null
    }

    function requestMenu(index, cell, px, py, byKeyboard) {
        var item = itemAt(index)
        if (!item)
            return
        grid.currentIndex = index
        grid.menuRequested(item, cell, px, py, byKeyboard === true)
    }

    // The cell a click chose shows no keyboard ring; the keys bring it back.
    property bool chosenByMouse: false
    onCurrentIndexChanged: if (activeFocus) chosenByMouse = false
    onActiveFocusChanged: if (!activeFocus) chosenByMouse = false

    clip: true
    focus: true
    activeFocusOnTab: count > 0
    keyNavigationEnabled: true
    cellWidth: 200
    cellHeight: 140
    // A jump through a long card takes cells from a pool instead of making a
    // screenful anew, which cost the window most of a frame.
    reuseItems: true
    // Whole cells only, centred, so wide windows show more columns instead of
    // stretched ones.
    width: Math.max(1, Math.floor(parent.width / cellWidth)) * cellWidth
    ScrollBar.vertical: ScrollBar {}

    Keys.onSpacePressed: {
        var item = itemAt(currentIndex)
        if (item)
            item.checked = !item.checked
    }
    Keys.onReturnPressed: requestMenu(currentIndex, currentItem, 0, 0, true)
    Keys.onEnterPressed: requestMenu(currentIndex, currentItem, 0, 0, true)
    Keys.onMenuPressed: requestMenu(currentIndex, currentItem, 0, 0, true)

    Label {
        objectName: "emptyText"
        anchors.centerIn: parent
        width: parent.width * 0.8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        visible: grid.count === 0 && text !== ""
        text: grid.emptyText
    }

    delegate: Item {
        id: cell
        readonly property QtObject mediaItem: grid.itemAt(index)
        objectName: "mediaCell_" + index
        width: grid.cellWidth
        height: grid.cellHeight - 10

        // The grid holds the focus; its current cell shows it.
        FocusRing {
            objectName: "focusRing"
            visible: grid.activeFocus && cell.GridView.isCurrentItem && !grid.chosenByMouse
        }

        // Until its thumbnail is known a file shows the glyph of its kind.
        Label {
            anchors.centerIn: thumbnail
            visible: thumbnail.empty
            font.family: FontAwesome.fontFamily
            font.pixelSize: Math.max(1, thumbnail.height * 0.6)
            text: grid.placeholderGlyph(cell.mediaItem)
        }

        ImageItem {
            id: thumbnail
            objectName: "thumbnail"
            anchors.top: parent.top
            anchors.topMargin: GlobalQmlHandler.wideMargin
            anchors.bottom: name.top
            anchors.bottomMargin: GlobalQmlHandler.wideMargin
            anchors.left: parent.left
            anchors.right: parent.right
            image: cell.mediaItem ? cell.mediaItem.icon : undefined
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: {
                grid.currentIndex = index
                grid.forceActiveFocus()
                grid.chosenByMouse = true
                if (mouse.button === Qt.RightButton || !grid.clickTicks)
                    grid.requestMenu(index, cell, mouse.x, mouse.y)
                else if (cell.mediaItem)
                    cell.mediaItem.checked = !cell.mediaItem.checked
            }
            onDoubleClicked: if (cell.mediaItem && mouse.button === Qt.LeftButton) grid.itemActivated(cell.mediaItem)
            onPressAndHold: grid.requestMenu(index, cell, mouse.x, mouse.y)
        }

        CheckBox {
            id: check
            objectName: "checkBox"
            anchors.top: parent.top
            anchors.right: parent.right
            focusPolicy: Qt.NoFocus
            checked: cell.mediaItem ? cell.mediaItem.checked : false
            onToggled: if (cell.mediaItem && cell.mediaItem.checked !== checked) cell.mediaItem.checked = checked
        }

        Text {
            id: name
            objectName: "name"
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            maximumLineCount: 2
            elide: Text.ElideRight
            color: "white"
            style: Text.Outline
            styleColor: "black"
            text: cell.mediaItem ? cell.mediaItem.readableName : ""
        }
    }
}
