import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Window 2.3
import com.vorlix 1.0
import "globals" 1.0
import "FontAwesome" 1.0

ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"
    title: GlobalSettings.appName
    width: 400
    height: 800
    visible: true

    MainPage {
        objectName: "appPage"
        anchors.fill: parent
    }
}
