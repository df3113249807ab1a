import QtQuick 2.0
import QtQuick.Controls 2.2
import com.vorlix 1.0

Page {
    signal closePage()
    signal closeAllPages()

    property bool isRegisteredOnStack: false
    readonly property int uniqueWindowId: GlobalSettings.nextUniqueWindowId()

    // The back key pops the page unless a page answers true and closes itself.
    function handleClose() {
        return false
    }
}
