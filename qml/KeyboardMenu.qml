import QtQuick 2.9
import QtQuick.Controls 2.3

// A menu that the keyboard opens on its first entry, highlighted, so that
// Enter takes it and the arrow keys go on from there; the mouse opens it
// with no entry chosen.
Menu {
    id: menu

    function highlightFirstEntry() {
        for (var i = 0; i < count; ++i) {
            var entry = itemAt(i)
            if (entry && entry.visible && entry.enabled) {
                currentIndex = i
                return
            }
        }
    }

    function openByKeyboard() {
        open()
        highlightFirstEntry()
    }
}
