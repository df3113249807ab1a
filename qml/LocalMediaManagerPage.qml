import QtQuick 2.9
import com.vorlix 1.0

FunctionNotAvailablePage {
    functionName: Translator.strLocalMediaBrowser
}
