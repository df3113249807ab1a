import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Controls.Universal 2.1
import QtQuick.Templates 2.2 as T
import QtQuick.Window 2.3
import com.vorlix 1.0
import "globals" 1.0
import "FontAwesome" 1.0

// The window of the templates, with the style's background and dims. The
// style's own window hangs its focus frame, a picture painted at the size of
// its holder, on every control that takes the focus, a page too: each page
// that opened had it painted anew at the window's size, hidden as it was.
// The ring below marks the focus instead.
T.ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"
    title: GlobalSettings.appName
    width: 400
    height: 800
    visible: true
    color: Universal.background
    overlay.modal: Rectangle {
        color: mainWindow.Universal.baseLowColor
    }
    overlay.modeless: Rectangle {
        color: mainWindow.Universal.baseLowColor
    }

    // Closing the window ends the downloads still open: the user is asked
    // first, and a Yes closes it again without asking.
    property bool quitConfirmed: false
    onClosing: {
        if (!quitConfirmed && AppManager.askBeforeQuit())
            close.accepted = false
    }

    Connections {
        target: AppManager
        function onQuitConfirmed() {
            mainWindow.quitConfirmed = true
            mainWindow.close()
        }
    }

    MainPage {
        objectName: "appPage"
        anchors.fill: parent
    }

    // The one mark of the keyboard's place on the Quick Controls of every
    // page and dialog, however the control got the focus: the style's frame
    // showed only after Tab, and on no text field or spin box. A
    // control whose editor takes the focus (a spin box) is framed whole. A
    // page or a view that holds the focus itself is no Tab stop and gets no
    // frame; the items of our own drawing carry the same ring themselves.
    FocusRing {
        objectName: "windowFocusRing"
        readonly property Item control: mainWindow.activeFocusControl
        // A control the mouse clicked gets no ring: the pointer shows where it is.
        readonly property bool isStop: control !== null && control.enabled
                                       && control.focusReason !== Qt.MouseFocusReason
                                       && (control.activeFocusOnTab || control.contentItem === mainWindow.activeFocusItem)
        parent: isStop ? control : null
        visible: parent !== null
    }
}
