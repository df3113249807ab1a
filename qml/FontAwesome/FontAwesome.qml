pragma Singleton
import QtQuick 2.0
import com.vorlix 1.0

Object {
    readonly property FontAwesomeSymbols symbols: fontAwesomeSymbols
    readonly property string fontFamily: "FontAwesome"

    FontLoader {
        source: "./fontawesome-webfont.ttf"
    }

    FontAwesomeSymbols {
        id: fontAwesomeSymbols
    }
}
