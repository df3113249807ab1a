import QtQuick 2.0
import QtQuick.Controls 2.2
import com.vorlix 1.0

Page {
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

    // Gives the page's first or primary control the focus whenever the page
    // comes on top, so that the keys work at once; none by default.
    function focusOnOpen() {
    }
    // A dialog or menu open on top keeps the keys.
    function giveOpeningFocus() {
        var overlay = ApplicationWindow.overlay
        for (var i = 0; overlay && i < overlay.children.length; ++i) {
            if (overlay.children[i].visible)
                return
        }
        focusOnOpen()
    }
    StackView.onActivated: giveOpeningFocus()

    // The back key pops the page unless a page answers true and closes itself.
    function handleClose() {
        return false
    }
}
