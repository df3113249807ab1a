import QtQuick 2.9
import QtQuick.Controls 2.3
import "globals" 1.0

Rectangle {
    id: toast
    property alias message: label.text
    property bool useAlternativeColor: false
    property real duration: defaultTime
    property var referenceWindow: null
    readonly property real defaultTime: 3000
    readonly property real fadeTime: 500

    readonly property real referenceWidth: referenceWindow ? referenceWindow.width : (parent ? parent.width : 400)
    readonly property real referenceHeight: referenceWindow ? referenceWindow.height : (parent ? parent.height : 600)

    function show() {
        animation.start()
    }

    parent: Overlay.overlay
    z: 1000
    color: useAlternativeColor ? GlobalQmlHandler.redColor : GlobalQmlHandler.backgroundColor
    radius: 8
    border.width: 2
    border.color: GlobalQmlHandler.foregroundColor
    opacity: 0
    width: label.width
    height: Math.min(referenceHeight * 0.98, label.height + 10)
    x: (referenceWidth - width) / 2
    y: (referenceHeight - height) / 3

    Label {
        id: label
        anchors.centerIn: parent
        width: Math.min(toast.referenceWidth * 0.9, 400)
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
    }

    SequentialAnimation {
        id: animation
        NumberAnimation { target: toast; property: "opacity"; to: 0.9; duration: toast.fadeTime }
        PauseAnimation { duration: Math.max(0, toast.duration - 2 * toast.fadeTime) }
        NumberAnimation { target: toast; property: "opacity"; to: 0; duration: toast.fadeTime }
        onRunningChanged: if (!running) toast.destroy()
    }
}
