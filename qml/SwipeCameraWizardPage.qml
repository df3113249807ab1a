import QtQuick 2.9
import QtQuick.Controls 2.0
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0
import "globals" 1.0

CameraWizardPage {
    id: swipePage

    // Next and Back walk the pictures first, then leave the page.
    readonly property bool onFirstPicture: view.currentIndex <= 0
    readonly property bool onLastPicture: view.currentIndex >= view.count - 1
    showBackButton: !onFirstPicture || (instruction ? instruction.hasPrevious : false)
    showNextButton: !onLastPicture || (instruction ? instruction.hasNext : false)

    function nextPressed() {
        if (onLastPicture)
            processInstruction()
        else
            view.incrementCurrentIndex()
    }

    function btnBackPressed() {
        if (onFirstPicture)
            swipePage.closePage()
        else
            view.decrementCurrentIndex()
    }

    SwipeView {
        id: view
        objectName: "view"
        anchors.fill: parent
        anchors.margins: GlobalQmlHandler.margin
        currentIndex: 0
        clip: true
        // The dots below take the keys; a page of the view would hold them unseen.
        focusPolicy: Qt.NoFocus
        activeFocusOnTab: false

        Repeater {
            model: swipePage.instruction ? swipePage.instruction.screenshots : null

            Flickable {
                width: view.width
                height: view.height
                contentWidth: width
                contentHeight: shotColumn.height
                flickableDirection: Flickable.VerticalFlick
                clip: true
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: shotColumn
                    width: view.width
                    spacing: GlobalQmlHandler.wideSpacing

                    Rectangle {
                        objectName: "numberSquare"
                        width: GlobalQmlHandler.markSize
                        height: GlobalQmlHandler.markSize
                        color: GlobalQmlHandler.markColor
                        visible: view.count > 1

                        Label {
                            anchors.centerIn: parent
                            text: index + 1
                            color: "black"
                            font.pointSize: 16
                        }
                    }

                    Label {
                        width: parent.width
                        text: description
                        font.pointSize: 16
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                    }

                    Image {
                        width: Math.min(view.width, 500)
                        anchors.horizontalCenter: parent.horizontalCenter
                        source: imageUrl
                        visible: imageUrl !== ""
                        fillMode: Image.PreserveAspectFit
                    }
                }
            }
        }
    }

    PageIndicator {
        id: indicator
        objectName: "indicator"
        count: view.count
        currentIndex: view.currentIndex
        interactive: true
        // The keyboard's way through the pictures: Tab to the dots, then the arrow keys.
        focusPolicy: count > 1 ? Qt.StrongFocus : Qt.NoFocus
        Keys.onLeftPressed: view.decrementCurrentIndex()
        Keys.onRightPressed: view.incrementCurrentIndex()
        anchors.bottom: view.bottom
        anchors.horizontalCenter: view.horizontalCenter
        onCurrentIndexChanged: view.currentIndex = currentIndex
    }
}
