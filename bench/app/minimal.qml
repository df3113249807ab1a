import QtQuick 2.9
import QtQuick.Controls 2.2

// The least a Qt Quick Controls application shows: a window, a label and a button.
ApplicationWindow {
    visible: true
    width: 400
    height: 560
    title: "Minimal"
    Column {
        anchors.centerIn: parent
        spacing: 12
        Label { text: "A minimal Qt Quick Controls application" }
        Button { text: "Press" }
    }
}
