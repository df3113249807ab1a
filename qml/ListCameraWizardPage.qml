import QtQuick 2.9
import QtQuick.Controls 2.0
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0
import "globals" 1.0

CameraWizardPage {
    id: listPage

    ListView {
        id: pointsView
        objectName: "pointsView"
        anchors.fill: parent
        anchors.margins: GlobalQmlHandler.margin
        spacing: GlobalQmlHandler.wideSpacing
        clip: true
        model: listPage.instruction ? listPage.instruction.descriptionPoints : null
        ScrollBar.vertical: ScrollBar {}

        delegate: Row {
            id: pointRow
            width: pointsView.width
            spacing: GlobalQmlHandler.spacing

            Rectangle {
                width: GlobalQmlHandler.markSize
                height: GlobalQmlHandler.markSize
                color: GlobalQmlHandler.markColor

                Label {
                    anchors.centerIn: parent
                    text: index + 1
                    color: "black"
                    font.pointSize: 16
                }
            }

            Label {
                width: pointRow.width - pointRow.spacing - pointRow.height
                anchors.verticalCenter: parent.verticalCenter
                text: modelData
                font.pointSize: 14
                wrapMode: Text.WordWrap
            }
        }
    }
}
