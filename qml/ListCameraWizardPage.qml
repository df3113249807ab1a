import QtQuick 2.9
import QtQuick.Controls 2.0
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0

CameraWizardPage {
    id: listPage

    ListView {
        id: pointsView
        objectName: "pointsView"
        anchors.fill: parent
        anchors.margins: 5
        spacing: 10
        clip: true
        model: listPage.instruction ? listPage.instruction.descriptionPoints : null
        ScrollBar.vertical: ScrollBar {}

        delegate: Row {
            id: pointRow
            width: pointsView.width
            spacing: 5

            Rectangle {
                width: 60
                height: 60
                color: "#ffab43"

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
