import QtQuick 2.9
import com.vorlix 1.0

// Drives the application for bench_app: the main page left alone, the wizard
// to a connected camera, the camera left alone for a minute, then the live
// preview. Each phase is written as a "bench:" line; bench_app samples the
// process's memory and CPU time when it reads one. Between the lines the
// driver only waits, so its own cost stays out of the figures.
Item {
    id: bench

    property var window: null
    property var helper: null
    property string shots: ""
    property var camera: null
    property int step: 0
    property int settled: 0
    property var remembered: ({})

    readonly property int model: CameraModel[option("model", "GoPro_Hero_5")]
    readonly property int idleMs: parseInt(option("idle-ms", "60000"))
    readonly property string pin: "123456"

    function option(name, fallback) {
        var prefix = "--road-" + name + "="
        var args = Qt.application.arguments
        for (var i = 0; i < args.length; ++i) {
            if (args[i].indexOf(prefix) === 0)
                return args[i].substring(prefix.length)
        }
        return fallback
    }

    function findWhere(item, test) {
        if (!item)
            return null
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i]
            if (!child.visible)
                continue
            if (test(child))
                return child
            var found = findWhere(child, test)
            if (found)
                return found
        }
        return null
    }

    function find(item, name) {
        return findWhere(item, function(child) { return child.objectName === name })
    }

    function top() {
        var stack = find(window.contentItem, "stackView")
        return stack ? stack.currentItem : null
    }

    function dialog() {
        return find(window.overlay, "fieldList")
    }

    function reveal(control) {
        for (var item = control ? control.parent : null; item; item = item.parent) {
            if (item.contentY === undefined || !item.contentItem || !item.interactive)
                continue
            var y = control.mapToItem(item.contentItem, 0, 0).y
            if (y < item.contentY)
                item.contentY = y
            else if (y + control.height > item.contentY + item.height)
                item.contentY = y + control.height - item.height
        }
    }

    function click(control) {
        reveal(control)
        if (!control || !helper.click(control))
            fail("cannot press " + (control ? control.objectName || control.text : "a missing control"))
    }

    function press(name) {
        click(find(top(), name) || find(window.contentItem, name))
    }

    // Next shows a page's pictures one by one before it goes on.
    function pressNextThroughPictures() {
        var view = find(top(), "view")
        var pictures = view ? view.count : 1
        for (var i = 0; i < pictures; ++i)
            press("btnNext")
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

    function editorOf(list, test) {
        if (!list || !list.model)
            return null
        for (var i = 0; i < list.count; ++i) {
            var f = list.model.get(i)
            if (f && test(f)) {
                list.positionViewAtIndex(i, ListView.Center)
                var row = findWhere(list.contentItem, function(child) { return child.field === f })
                return row ? find(row, "editor") : null
            }
        }
        return null
    }

    function wizardEditor(label) {
        var wanted = field(label)
        return editorOf(find(top(), "fieldsView"), function(f) { return f === wanted })
    }

    function enterPin() {
        var fields = top().instruction.fields
        for (var i = 0; i < fields.count; ++i) {
            var f = fields.get(i)
            if (f.fieldType !== GenericField.FT_TextInput || f.label.indexOf("PIN") !== 0)
                continue
            var editor = editorOf(find(top(), "fieldsView"), function(candidate) { return candidate === f })
            editor.text = pin
            editor.editingFinished(editor.text)
        }
    }

    function showModel(list) {
        if (!list || !list.model)
            return false
        for (var i = 0; i < list.count; ++i) {
            if (list.model.get(i).modelId === bench.model)
                list.positionViewAtIndex(i, ListView.Contain)
        }
        return true
    }

    function settle(ticks) {
        var stack = find(window.contentItem, "stackView")
        if (stack && stack.busy)
            return false
        return ++bench.settled > ticks
    }

    function report(text) {
        console.info("bench: " + text)
    }

    function fail(text) {
        report("FAILED " + text)
        Qt.exit(1)
    }

    function showsFrames() {
        var view = find(top(), "videoView")
        var picture = view && view.decoding ? helper.pictureOf(view) : null
        if (!picture || picture.colours === undefined)
            return false
        if (picture.checksum !== remembered.checksum && picture.colours > 100) {
            remembered.checksum = picture.checksum
            ++remembered.changes
        }
        return remembered.changes >= 3
    }

    Connections {
        target: AppManager
        function onShowMainCameraPage(connected) { bench.camera = connected }
    }

    // A wait of the given length in which the driver does nothing at all.
    Timer {
        id: pause
        repeat: false
        property var then: null
        onTriggered: { var next = then; then = null; next() }
    }

    function wait(ms, next) {
        poller.running = false
        pause.then = next
        pause.interval = ms
        pause.start()
    }

    function resume() {
        bench.settled = 0
        poller.running = true
    }

    property var steps: [
        { name: "main page", ready: function() { return find(window.contentItem, "btnAddNewCamera") && settle(2) },
          act: function() { wait(5000, function() { report("idle"); wait(2000, function() { press("btnAddNewCamera"); resume() }) }) } },
        { name: "model selection", ready: function() { return showModel(find(top(), "listView")) && find(top(), "modelButton_" + bench.model) && settle(2) },
          act: function() { press("modelButton_" + bench.model) } },
        { name: "instructions", ready: function() { return top() && top().instruction && find(top(), "btnNext") && settle(2) },
          act: function() { pressNextThroughPictures() } },
        { name: "wifi page", ready: function() { return field(Translator.strEnableAutomaticWifi) && settle(2) },
          act: function() { click(wizardEditor(Translator.strEnableAutomaticWifi)) } },
        { name: "wifi page without automatic Wifi", ready: function() { return !field(Translator.strEnableAutomaticWifi).checked && find(top(), "btnNext") && settle(1) },
          act: function() { press("btnNext") } },
        { name: "manual wifi", ready: function() { return top() && top().instruction && top().instruction.title === Translator.strManualWifiConnect && settle(2) },
          act: function() { pressNextThroughPictures() } },
        { name: "pairing", ready: function() { return (field(Translator.strPairCamera) || field(Translator.strSetName)) && settle(2) },
          act: function() {
              if (!field(Translator.strPairCamera))
                  return
              enterPin(); click(wizardEditor(Translator.strPairCamera))
          } },
        { name: "name", ready: function() { return field(Translator.strSetName) && settle(2) },
          act: function() { click(wizardEditor(Translator.strSetName)) } },
        // Connected, on the function grid: settled, then a minute untouched.
        { name: "function grid", ready: function() { return bench.camera && bench.camera.connectionState === AbstractCamera.CS_Connected && find(top(), "functionTile_0") && !dialog() && settle(3) },
          act: function() {
              wait(10000, function() {
                  report("connected")
                  wait(bench.idleMs, function() {
                      report("connected idle done")
                      remembered = { checksum: "", changes: 0 }
                      press("functionTile_1")
                      resume()
                  })
              })
          } },
        { name: "preview frames", ready: function() { return showsFrames() },
          act: function() { wait(5000, function() { report("previewing"); Qt.exit(0) }) } }
    ]

    Timer {
        id: poller
        interval: 250
        repeat: true
        running: bench.window !== null
        property int waited: 0
        onTriggered: {
            var current = bench.steps[bench.step]
            if (!current.ready()) {
                if (++waited > 160)
                    bench.fail("waiting for " + current.name)
                return
            }
            waited = 0
            bench.settled = 0
            bench.step++
            current.act()
        }
    }
}
