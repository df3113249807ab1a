import QtQuick 2.0
import QtQuick.Controls 2.2
import com.vorlix 1.0

Page {
    id: abstractPage
    signal closePage()
    signal closeAllPages()

    property bool isRegisteredOnStack: false
    readonly property int uniqueWindowId: GlobalSettings.nextUniqueWindowId()
    // Set for the pages that the main page made: they go once they leave the
    // stack, unless the main page keeps them while it closes a page below.
    property bool destroyWhenRemoved: false
    property bool keptOnRemoval: false
    // The back key leaves this page even as the first page above the camera
    // list, where it leaves no other: a wizard page goes back or cancels.
    property bool backKeyLeavesFirstPage: false

    StackView.onRemoved: {
        if (keptOnRemoval)
            keptOnRemoval = false
        else if (destroyWhenRemoved)
            destroy()
    }

    // The first control of the item, in reading order, that Tab reaches; a
    // page's title bar comes before its content and its bottom bar after it.
    function firstTabStop(item) {
        if (!item || !item.visible || !item.enabled)
            return null
        if (item.activeFocusOnTab)
            return item
        var parts = item === abstractPage ? [header, contentItem, footer] : item.children
        for (var i = 0; i < parts.length; ++i) {
            var found = firstTabStop(parts[i])
            if (found)
                return found
        }
        return null
    }

    // Gives the first of the controls that can take the focus the focus, by
    // keyboard, so that its ring shows; true when one took it.
    function focusFirstOf(controls) {
        for (var i = 0; i < controls.length; ++i) {
            var control = controls[i]
            if (control && control.visible && control.enabled) {
                control.forceActiveFocus(Qt.TabFocusReason)
                return true
            }
        }
        return false
    }

    // Gives the page's first or primary control the focus whenever the page
    // comes on top, so that the keys work at once: by default its first
    // control in reading order.
    function focusOnOpen() {
        focusFirstOf([firstTabStop(abstractPage)])
    }

    // Whether a dialog or menu holds the keys.
    function popupHoldsFocus() {
        var window = ApplicationWindow.window
        var overlay = ApplicationWindow.overlay
        for (var it = window ? window.activeFocusItem : null; it; it = it.parent) {
            if (it.parent === overlay)
                return true
        }
        return false
    }

    function giveOpeningFocus() {
        if (!popupHoldsFocus())
            focusOnOpen()
    }
    StackView.onActivated: giveOpeningFocus()

    // A dialog or menu that opened with the page, or over it, leaves the
    // focus to the window once it has gone, or to what held it in the page
    // (a list that has emptied meanwhile); the page then gives it again, so
    // that the keys never act on nothing unseen. The page itself may hold
    // the focus, for Tab to start from its top, and so may any control in
    // sight. An inactive window keeps its place for when it comes back.
    function focusIsLost() {
        var window = ApplicationWindow.window
        if (!window || !window.active || StackView.status !== StackView.Active)
            return false
        var focused = window.activeFocusItem
        if (focused === abstractPage)
            return false
        for (var it = focused; it; it = it.parent) {
            if (it.parent === ApplicationWindow.overlay)
                return false
            if (it.activeFocusOnTab && it.visible && it.enabled)
                return false
        }
        return true
    }
    function regainFocus() {
        if (focusIsLost())
            focusOnOpen()
    }
    Connections {
        target: abstractPage.StackView.status === StackView.Active ? abstractPage.ApplicationWindow.window : null
        function onActiveFocusItemChanged() {
            Qt.callLater(abstractPage.regainFocus)
        }
    }

    // The back key pops the page unless a page answers true and closes itself.
    function handleClose() {
        return false
    }
}
