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

    parent: Overlay.overlay
    modal: true
    // The keyboard works in the dialog on top, not in the page below it.
    focus: true
    width: Math.min(referenceWidth * 0.98, 400)
    x: (referenceWidth - width) / 2
    y: (referenceHeight - height) / 3

    onClosed: if (destroyOnClose) dialog.destroy()
}
