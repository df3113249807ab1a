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
    // The lighter orange of the squares that number steps and of the add button.
    readonly property string markColor: "#ffab43"
    readonly property string colorBlack: "black"
    readonly property string colorWhite: "white"
    readonly property string checkedColor: "red"
    readonly property string redColor: "red"
    // The keyboard focus, seen on dark and on accent-coloured controls alike.
    readonly property string focusColor: "white"
    readonly property string focusEdgeColor: "black"

    // Sizes, each scaled with the screen.
    readonly property real headerHeight: 50 * scaling
    readonly property real rowHeight: 50 * scaling
    readonly property real titleFontSize: 20 * scaling
    readonly property real spacing: 5 * scaling
    readonly property real wideSpacing: 10 * scaling
    readonly property real margin: 5 * scaling
    readonly property real wideMargin: 10 * scaling
    readonly property real sectionPadding: 10 * scaling
    readonly property real tileSize: 80 * scaling
    readonly property real markSize: 60 * scaling
}
