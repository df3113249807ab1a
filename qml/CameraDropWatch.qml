import QtQuick 2.9
import com.vorlix 1.0

// Closes the pages above the main page when the camera of `target` drops.
// A page that needs a working connection goes as soon as the camera is no
// longer connected; one that outlasts a reconnect (staysWhileReconnecting)
// goes only once the camera is disconnected.
Connections {
    property bool staysWhileReconnecting: false

    function onConnectionStateChanged(connectionState) {
        var dropped = staysWhileReconnecting ? connectionState === AbstractCamera.CS_Disconnected
                                             : connectionState !== AbstractCamera.CS_Connected
        if (dropped)
            AppManager.requestAllSubViewsClose()
    }
}
