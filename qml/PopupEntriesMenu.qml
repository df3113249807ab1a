import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0

// The popup menu of one list entry: one item per entry of a menu entry list
// that a page controller fills just before the menu opens and empties when it
// has closed.
Menu {
    id: menu
    objectName: "popupMenu"
    property QtObject entries: null
    // Called once the menu has closed; the controller empties its entries.
    signal menuClosed()

    modal: true
    width: 300

    // Places the menu at a point of `item`, kept inside `page`, and opens it.
    function openAt(item, px, py, page) {
        var point = item.mapToItem(page, px, py)
        menu.parent = page
        menu.x = Math.max(0, Math.min(point.x, page.width - menu.width))
        menu.y = Math.max(0, Math.min(point.y, page.height - menu.implicitHeight))
        menu.open()
    }

    Instantiator {
        model: menu.entries
        delegate: IconMenuItem {
            readonly property QtObject entry: model.qtObject
            text: entry ? entry.title : ""
            iconText: entry ? entry.icon : ""
            onTriggered: if (entry) entry.trigger()
        }
        onObjectAdded: menu.insertItem(index, object)
        onObjectRemoved: menu.removeItem(object)
    }

    onClosed: menu.menuClosed()
}
