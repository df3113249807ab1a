import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0
import "./globals" 1.0
import "./FontAwesome" 1.0

AbstractPage {
    id: page
    property AbstractCamera camera: null
}
