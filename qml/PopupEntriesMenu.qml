import QtQuick 2.9
import QtQuick.Controls 2.3
import com.vorlix 1.0

// The popup menu of one list entry: one item per entry of a menu entry list
// that a page controller fills just before the menu opens and empties when it
// has closed.
KeyboardMenu {
    id: menu
    objectName: "popupMenu"
    property QtObject entries: null
    // Called once the menu has closed; the controller empties its entries.
    signal menuClosed()
    // The view the menu was opened from: it takes the focus back once the
    // menu has closed.
    property Item returnFocusTo: null

    modal: true
    width: 300

    // Places the menu at a point of `item`, kept inside `page`, and opens it;
    // asked for by a key, on its first entry.
    function openAt(item, px, py, page, byKeyboard) {
        var point = item.mapToItem(page, px, py)
        menu.parent = page
        menu.x = Math.max(0, Math.min(point.x, page.width - menu.width))
        menu.y = Math.max(0, Math.min(point.y, page.height - menu.implicitHeight))
        if (byKeyboard)
            menu.openByKeyboard()
        else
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

    // An entry may have opened a question or another dialog, which then
    // holds the focus; taking it back would leave the dialog without it.
    function focusHeldByAnotherPopup() {
        var window = ApplicationWindow.window
        for (var it = window ? window.activeFocusItem : null; it; it = it.parent) {
            if (it.parent === Overlay.overlay)
                return true
        }
        return false
    }

    onClosed: {
        menu.menuClosed()
        if (returnFocusTo && !focusHeldByAnotherPopup())
            returnFocusTo.forceActiveFocus()
    }
}
