import QtQuick 2.9
import QtQuick.Controls 2.0
import QtQuick.Layouts 1.3
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0

ItemDelegate {
    id: tile
    property alias iconUrl: img.source
    property alias mainTitle: lblName.text
    property alias subTitle: lblModel.text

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

    contentItem: Item {
        Column {
            spacing: 5
            width: parent.width
            anchors.centerIn: parent

            Image {
                id: img
                width: 80
                height: 80
                anchors.horizontalCenter: parent.horizontalCenter
                fillMode: Image.PreserveAspectFit
                sourceSize.width: width
                sourceSize.height: height
            }

            Label {
                id: lblName
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font.pointSize: 16
            }

            Label {
                id: lblModel
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
        }
    }
}
