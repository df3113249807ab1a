import QtQuick 2.9

// Keeps the keyboard's place when the focused control's own action disables
// or hides it (Record becomes disabled, Stop enabled): the focus goes on to
// the control that undoes it, once the change has settled, and never drops
// to the page below.
QtObject {
    id: handover
    property Item target: null
    // A function that answers the control to take the focus over, or null.
    property var successor: null

    readonly property bool targetFocused: target ? target.activeFocus : false
    readonly property bool targetEnabled: target ? target.enabled : false
    readonly property bool targetVisible: target ? target.visible : false
    // The control had the focus until a moment ago: disabling it may take
    // the focus away before it says that it is disabled.
    property bool heldFocus: false

    function handOver() {
        heldFocus = false
        var answer = successor
        Qt.callLater(function() {
            var next = answer ? answer() : null
            if (next && next.visible && next.enabled)
                next.forceActiveFocus(Qt.TabFocusReason)
        })
    }

    function forgetFocus() {
        heldFocus = targetFocused
    }

    onTargetFocusedChanged: {
        if (targetFocused)
            heldFocus = true
        else if (heldFocus && (!targetEnabled || !targetVisible))
            handOver()
        else
            Qt.callLater(forgetFocus)
    }
    onTargetEnabledChanged: if (!targetEnabled && heldFocus && !targetFocused) handOver()
    onTargetVisibleChanged: if (!targetVisible && heldFocus) handOver()
}
