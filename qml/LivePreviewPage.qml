import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "./globals" 1.0
import "./FontAwesome" 1.0

AbstractCameraPage {
    id: page

    QmlLivePreviewHelperObject {
        id: helper
        windowId: page.uniqueWindowId
        camera: page.camera
        appManager: AppManager
    }

    // A failed start offers its way on first; else Record, or Stop while
    // the camera records.
    function focusOnOpen() {
        focusFirstOf([startAgainButton, restartButton, recordButton, stopButton, firstTabStop(page)])
    }

    Component.onCompleted: helper.startLivePreview()
    Component.onDestruction: helper.stopLivePreview()

    CameraDropWatch {
        target: page.camera
    }

    header: SimpleHeader {
        titleText: Translator.strLivePreview
        menuModel: helper.topMenus
    }

    SGVideoView {
        id: videoView
        objectName: "videoView"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: page.height / 2
        camera: page.camera
        videoActive: true

        Text {
            anchors.centerIn: parent
            color: "white"
            text: qsTr("Waiting for camera data...")
            visible: !videoView.decoding && !videoView.streamLost && helper.startProblem === ""
        }

        // A start the camera refused is said at once, not after a wait.
        Column {
            anchors.centerIn: parent
            width: parent.width * 0.9
            spacing: GlobalQmlHandler.wideSpacing
            visible: helper.startProblem !== "" && !videoView.decoding

            Text {
                objectName: "startProblemText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: "white"
                text: helper.startProblem
            }
            Button {
                id: startAgainButton
                objectName: "startAgainButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Restart preview")
                onClicked: helper.restartLivePreview()
            }
        }

        // A silent preview says why, on a strip along the picture's foot.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: soundProblemText.implicitHeight + 8
            color: "#a0000000"
            visible: videoView.soundProblem !== ""

            Text {
                id: soundProblemText
                objectName: "soundProblemText"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.margins: 6
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: "white"
                text: videoView.soundProblem
            }
        }

        // A lost stream must not pass for a still picture: the last frame is dimmed.
        Rectangle {
            anchors.fill: parent
            color: "#c0000000"
            visible: videoView.streamLost
        }

        Column {
            anchors.centerIn: parent
            spacing: GlobalQmlHandler.wideSpacing
            visible: videoView.streamLost

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                color: "white"
                text: qsTr("The camera stream was lost.")
            }
            Button {
                id: restartButton
                objectName: "restartButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Restart preview")
                onClicked: helper.restartLivePreview()
            }
        }
    }

    Row {
        anchors.top: videoView.bottom
        anchors.margins: GlobalQmlHandler.wideMargin
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: GlobalQmlHandler.wideSpacing

        BigRoundControlButton {
            id: recordButton
            objectName: "recordButton"
            diameter: 60
            toolTipText: qsTr("Record")
            buttonIcon: FontAwesome.symbols.fa_circle
            visible: page.camera !== null && page.camera.recordingState === AbstractCamera.RS_Idle
            onButtonPressed: helper.startRecording()
            FocusHandover { target: recordButton; successor: function() { return stopButton } }
        }
        BigRoundControlButton {
            id: stopButton
            objectName: "stopButton"
            diameter: 60
            toolTipText: qsTr("Stop")
            buttonIcon: FontAwesome.symbols.fa_square
            textColor: "red"
            visible: page.camera !== null && page.camera.recordingState !== AbstractCamera.RS_Idle
            onButtonPressed: helper.stopRecording()
            FocusHandover { target: stopButton; successor: function() { return recordButton } }
        }
        BigRoundControlButton {
            objectName: "tagButton"
            diameter: 60
            toolTipText: qsTr("Tag moment")
            buttonIcon: FontAwesome.symbols.fa_check
            visible: page.camera !== null && page.camera.hasTagMoment
            onButtonPressed: helper.tagMoment()
        }
    }

    footer: SimpleFooter {
        menuModel: helper.bottomMenus
    }
}
