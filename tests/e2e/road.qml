import QtQuick 2.9
import com.vorlix 1.0

// Drives the add-camera road through the real pages: every step finds a
// control of the page on top by its object name and presses it, then saves a
// picture of the window. The road's outcome is written as one line per step.
Item {
    id: road

    property var window: null
    property string shots: ""
    property int step: 0
    property var camera: null
    // The settings open as a page or as a dialog, whichever the driver asks for.
    property int settleTicks: 0
    // The grid is pictured once its page has finished sliding in.
    property int gridTicks: 0

    function find(item, name) {
        if (!item)
            return null
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i]
            if (child.objectName === name && child.visible)
                return child
            var found = find(child, name)
            if (found)
                return found
        }
        return null
    }

    function top() {
        var stack = find(window.contentItem, "stackView")
        return stack ? stack.currentItem : null
    }

    function press(name) {
        var control = find(top(), name) || find(window.contentItem, name)
        if (!control)
            return false
        // Buttons ignore the position; the main page's buttons take it.
        control.clicked(0, 0)
        return true
    }

    function field(label) {
        var page = top()
        var fields = page && page.instruction ? page.instruction.fields : null
        for (var i = 0; fields && i < fields.count; ++i) {
            var f = fields.get(i)
            if (f.label === label)
                return f
        }
        return null
    }

    function shot(name) {
        // The window's own root item cannot be grabbed; its one page can.
        var page = find(window.contentItem, "stackView")
        while (page && page.parent && page.parent !== window.contentItem)
            page = page.parent
        page.grabToImage(function(result) { result.saveToFile(shots + "/" + name + ".png") })
    }

    function report(text) {
        console.log("road: " + text)
    }

    function fail(text) {
        report("FAILED " + text)
        Qt.exit(1)
    }

    Connections {
        target: AppManager
        function onShowMainCameraPage(connected) { road.camera = connected }
    }

    // Each entry waits until its condition holds, then acts.
    property var steps: [
        { name: "main page", ready: function() { return find(window.contentItem, "btnAddNewCamera") },
          act: function() { shot("01-main-page"); press("btnAddNewCamera") } },
        { name: "model selection", ready: function() { return find(top(), "modelButton_" + CameraModel.GoPro_Hero_5) },
          act: function() { shot("02-wizard-model"); press("modelButton_" + CameraModel.GoPro_Hero_5) } },
        { name: "instructions", ready: function() { return top() && top().instruction && find(top(), "btnNext") },
          act: function() { shot("03-wizard-instructions"); press("btnNext") } },
        { name: "wifi page", ready: function() { return field(Translator.strEnableAutomaticWifi) },
          act: function() { shot("04-wizard-wifi"); field(Translator.strEnableAutomaticWifi).set_checked(false); press("btnNext") } },
        { name: "manual wifi", ready: function() { return top() && top().instruction && top().instruction.title === Translator.strManualWifiConnect },
          act: function() { shot("05-wizard-manual-wifi"); press("btnNext") } },
        { name: "pairing", ready: function() { return field(Translator.strPairCamera) },
          act: function() { shot("06-wizard-pairing"); field(Translator.strPairCamera).clicked() } },
        { name: "name", ready: function() { return field(Translator.strSetName) },
          act: function() { shot("07-wizard-name"); field(Translator.strSetName).clicked() } },
        { name: "function grid", ready: function() { return road.camera && road.camera.connectionState === AbstractCamera.CS_Connected && find(top(), "functionTile_0") && ++road.gridTicks > 3 },
          act: function() { shot("08-function-grid"); press("functionTile_3") } },
        { name: "settings page", ready: function() { return ++road.settleTicks > 5 },
          act: function() { shot("09-settings-page") } },
        { name: "done", ready: function() { return true },
          act: function() { report("camera " + road.camera.name + " state " + road.camera.connectionState + " listed " + AppManager.cameras.rowCount()); Qt.exit(0) } }
    ]

    Timer {
        interval: 300
        repeat: true
        running: road.window !== null
        property int waited: 0
        onTriggered: {
            var current = road.steps[road.step]
            if (!current.ready()) {
                if (++waited > 100)
                    road.fail("waiting for " + current.name)
                return
            }
            waited = 0
            road.report(current.name)
            road.step++
            current.act()
        }
    }
}
