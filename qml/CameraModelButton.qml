import QtQuick 2.9
import QtQuick.Controls 2.0
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0

ItemDelegate {
    id: modelButton

    property alias cameraName: lblText.text
    property alias imageUrl: img.source

    // Reached with Tab like any button, marked by the style's focus frame,
    // and brought into its view when it takes the focus.
    focusPolicy: Qt.StrongFocus
    property bool useSystemFocusVisuals: true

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
    height: 80

    contentItem: Row {
        spacing: 5

        Image {
            id: img
            width: 80
            height: 80
            anchors.verticalCenter: parent.verticalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize.width: 80
            sourceSize.height: 80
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
