pragma Singleton
import QtQuick 2.7
import QtQuick.Controls.Universal 2.1
import com.vorlix 1.0

QtObject {
    readonly property string sectionBackgroundColor: "#1e1e1e"
    readonly property real scaling: 1
    readonly property real defaultBottomHeight: 50
    readonly property string backgroundColor: Universal.background
    readonly property string foregroundColor: Universal.foreground
    readonly property string accentColor: Universal.accent
    readonly property string colorBlack: "black"
    readonly property string colorWhite: "white"
    readonly property string checkedColor: "red"
    readonly property string redColor: "red"
    // The keyboard focus, seen on dark and on accent-coloured controls alike.
    readonly property string focusColor: "white"
    readonly property string focusEdgeColor: "black"
}
