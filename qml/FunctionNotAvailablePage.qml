import QtQuick 2.9
import QtQuick.Controls 2.0
import com.vorlix 1.0

// Stands in for a page of a function this version does not offer yet.
AbstractPage {
    id: placeholder

    property AbstractCamera camera: null
    property string functionName: ""

    Label {
        objectName: "lblNotAvailable"
        anchors.centerIn: parent
        width: parent.width * 0.8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.pointSize: 16
        text: qsTr("%1 is not available yet.").arg(placeholder.functionName)
    }

    footer: Rectangle {
        width: placeholder.width
        height: 50
        color: "black"

        Button {
            anchors.centerIn: parent
            text: Translator.strBack
            onClicked: placeholder.closePage()
        }
    }
}
