import QtQuick 2.9
import QtQuick.Controls 2.3

// Common root of the dialog pages. A dialog page is made for one request and
// answers it once, so it destroys itself once it has closed.
Dialog {
    id: dialog
    property var referenceWindow: null
    property bool destroyOnClose: true

    readonly property real referenceWidth: referenceWindow ? referenceWindow.width : (parent ? parent.width : 400)
    readonly property real referenceHeight: referenceWindow ? referenceWindow.height : (parent ? parent.height : 600)

    // The control that has the focus once the dialog is open: a dialog that
    // asks for text opens in its field, one that only asks on its default
    // button, so that the frame shows where Space and Enter go.
    function initialFocus() {
        return null
    }

    // Enter and Return where the focused control leaves them to the dialog.
    function defaultAction() {
        accept()
    }

    // Escape and the other back keys: Cancel, No, or the close of a message.
    function closeAction() {
        reject()
    }

    parent: Overlay.overlay
    modal: true
    // The keyboard works in the dialog on top, not in the page below it.
    focus: true
    width: Math.min(referenceWidth * 0.98, 400)
    x: (referenceWidth - width) / 2
    y: (referenceHeight - height) / 3

    onOpened: {
        var item = dialog.initialFocus()
        if (item)
            item.forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: if (destroyOnClose) dialog.destroy()
}
