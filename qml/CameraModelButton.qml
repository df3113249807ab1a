import QtQuick 2.9
import QtQuick.Controls 2.0
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0
import "globals" 1.0

ItemDelegate {
    id: modelButton

    property alias cameraName: lblText.text
    property alias imageUrl: img.source

    // Reached with Tab like any button, marked by the window's focus ring,
    // and brought into its view when it takes the focus.
    focusPolicy: Qt.StrongFocus

    // The arrow keys move to the neighbouring tile of the view, as in any
    // grid of icons; the focus goes with them.
    function moveInView(columnStep, rowStep) {
        var view = GridView.view ? GridView.view : ListView.view
        if (!view)
            return false
        var columns = GridView.view ? Math.max(1, Math.floor(view.width / view.cellWidth)) : 1
        if (!GridView.view && columnStep !== 0)
            return false
        var from = view.indexAt(x + width / 2, y + height / 2)
        var to = from + columnStep + rowStep * columns
        if (from < 0 || to < 0 || to >= view.count)
            return false
        var target = view.itemAtIndex(to)
        if (!target)
            return false
        view.currentIndex = to
        target.forceActiveFocus(Qt.TabFocusReason)
        return true
    }
    Keys.onLeftPressed: event.accepted = moveInView(-1, 0)
    Keys.onRightPressed: event.accepted = moveInView(1, 0)
    Keys.onUpPressed: event.accepted = moveInView(0, -1)
    Keys.onDownPressed: event.accepted = moveInView(0, 1)

    onActiveFocusChanged: {
        var view = GridView.view ? GridView.view : ListView.view
        if (!activeFocus || !view)
            return
        if (y < view.contentY)
            view.contentY = y
        else if (y + height > view.contentY + view.height)
            view.contentY = y + height - view.height
    }

    width: ListView.view ? ListView.view.width : implicitWidth
    height: GlobalQmlHandler.tileSize

    contentItem: Row {
        spacing: GlobalQmlHandler.spacing

        Image {
            id: img
            width: GlobalQmlHandler.tileSize
            height: GlobalQmlHandler.tileSize
            anchors.verticalCenter: parent.verticalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize.width: GlobalQmlHandler.tileSize
            sourceSize.height: GlobalQmlHandler.tileSize
        }

        Label {
            id: lblText
            width: modelButton.width - img.width - parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            font.pointSize: 16
            elide: Text.ElideRight
        }
    }
}
