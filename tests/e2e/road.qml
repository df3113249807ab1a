import QtQuick 2.9
import com.vorlix 1.0

// Drives the application through its real pages as a user would: every step
// waits until its condition holds on the page or dialog on top, then presses
// a control there with a real mouse click and keeps a picture of the window.
// What the application shows of the camera is written as "road:" lines.
Item {
    id: road

    property var window: null
    property var helper: null
    property string shots: ""
    property int step: 0
    property var camera: null
    // Pages slide in; a picture or a click waits until they have settled.
    property int settled: 0
    // What the step before saw, for the step after to compare with.
    property var remembered: ({})

    // The camera model and the setting that the road changes on the generated
    // settings page; the command line may name others (--road-model=GoPro_Hero_4).
    readonly property int model: CameraModel[option("model", "GoPro_Hero_5")]
    readonly property string settingSection: option("section", "Setup")
    readonly property string settingLabel: option("setting", "Beeps")
    readonly property string settingChoice: option("choice", "Low")
    // The simulated camera's pairing PIN, for models that pair with one.
    readonly property string pin: "123456"
    // The window's size for the whole road (--road-size=smallest, large or laptop),
    // so that every page is used and pictured at that size.
    readonly property string windowSize: option("size", "")
    // The files of one video that the camera recorded in chapters, for the
    // road to download together (--road-chapters=GOPR0001.MP4,GP010001.MP4).
    readonly property var chapters: option("chapters", "") ? option("chapters", "").split(",") : []

    onWindowChanged: {
        if (!window)
            return
        if (windowSize === "smallest") {
            window.width = window.minimumWidth
            window.height = window.minimumHeight
        } else if (windowSize === "large") {
            // A maximised window on a 1366x768 laptop, below a panel and a title bar.
            window.width = 1366
            window.height = 705
        } else if (windowSize === "laptop") {
            // A laptop's whole screen, as the metainfo's screenshots show it.
            window.width = 1366
            window.height = 768
        }
        keepOnScreen()
        report("window " + window.width + "x" + window.height + " at " + window.x + "," + window.y
               + " on a screen of " + window.screen.width + "x" + window.screen.height)
    }

    // The program centred the window it opened at a smaller size; without a
    // window manager (the demo's Xvfb) nothing moves it back onto the screen
    // once it grows, and pictures of the screen would cut it off.
    function keepOnScreen() {
        var screen = window.screen
        var left = screen.virtualX, top = screen.virtualY
        window.x = Math.max(left, Math.min(window.x, left + screen.width - window.width))
        window.y = Math.max(top, Math.min(window.y, top + screen.height - window.height))
    }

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

    // Dialogs live in the window's overlay, above every page.
    function dialog() {
        return find(window.overlay, "fieldList")
    }

    function openPopups() {
        var open = 0
        for (var i = 0; i < window.overlay.children.length; ++i) {
            if (window.overlay.children[i].visible)
                ++open
        }
        return open
    }

    // As a user scrolls a control into sight before pressing it.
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

    // A camera that pairs with a PIN asks for it on the pairing page.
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

    function wizardEditor(label) {
        var wanted = field(label)
        return editorOf(find(top(), "fieldsView"), function(f) { return f === wanted })
    }

    // The row editor of a form field, brought into view first.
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

    function buttonOf(list, label) {
        return editorOf(list, function(f) { return f.fieldType === GenericField.FT_Button && f.label === label })
    }

    function settingField(list) {
        if (!list || !list.model)
            return null
        for (var i = 0; i < list.count; ++i) {
            var f = list.model.get(i)
            if (f && f.section === settingSection && f.label === settingLabel)
                return f
        }
        return null
    }

    function choiceOf(combo, label) {
        if (!combo || !combo.popup.opened)
            return null
        return findWhere(combo.popup.contentItem, function(child) { return child.text === label && child.clicked !== undefined })
    }

    // Scrolls the model list to the road's model, as a user would, so that
    // rows below the window's edge can be pressed too.
    function showModel(list) {
        if (!list || !list.model)
            return false
        for (var i = 0; i < list.count; ++i) {
            if (list.model.get(i).modelId === road.model)
                list.positionViewAtIndex(i, ListView.Contain)
        }
        return true
    }

    function menuButton(page, title) {
        return findWhere(page, function(child) { return child.menuModel && child.menuModel.title === title })
    }

    function modeName() {
        var modes = camera.cameraModes
        var index = camera.currentCameraModeIndex
        return index >= 0 && index < modes.count ? modes.get(index).label : ""
    }

    function modeLabel(prefix) {
        for (var i = 0; i < camera.cameraModes.count; ++i) {
            var label = camera.cameraModes.get(i).label
            if (label.indexOf(prefix) === 0)
                return label
        }
        return ""
    }

    function currentChoice(f) {
        return f && f.currentIndex >= 0 && f.currentIndex < f.rows.count ? f.rows.get(f.currentIndex).label : ""
    }

    function settle(ticks) {
        // A page stack in a transition swallows every press, however long a
        // busy machine makes the transition last.
        var stack = find(window.contentItem, "stackView")
        if (stack && stack.busy)
            return false
        return ++road.settled > ticks
    }

    function shot(name) {
        if (!helper.savePicture(shots + "/" + name + ".png"))
            fail("cannot save the picture " + name)
    }

    function report(text) {
        // Info, not debug: the application keeps its debug lines quiet.
        console.info("road: " + text)
    }

    function fail(text) {
        report("FAILED " + text)
        Qt.exit(1)
    }

    Connections {
        target: AppManager
        function onShowMainCameraPage(connected) { road.camera = connected }
    }

    property int previewStarts: 0
    Connections {
        target: road.camera
        function onLivePreviewActiveChanged(active) { if (active) ++road.previewStarts }
    }

    // The mode control of the camera control page: opens its list of modes.
    function openModes() {
        click(editorOf(find(top(), "fieldList"), function(f) { return f.fieldType === GenericField.FT_ComboBox }))
    }

    function modeCombo() {
        return editorOf(find(top(), "fieldList"), function(f) { return f.fieldType === GenericField.FT_ComboBox })
    }

    function controlsReady() {
        var list = find(top(), "fieldList")
        return list && top().pageTitle && top().pageTitle.indexOf("Camera controls") === 0 && modeCombo()
    }

    function videoView() {
        return find(top(), "videoView")
    }

    // The pictures that differ from now on.
    function watchPreview() {
        remembered = { checksum: "", changes: 0, colours: 0, starts: road.previewStarts }
    }

    // Real frames: a picture of many colours that keeps changing.
    function showsFrames() {
        var view = videoView()
        var picture = view && view.decoding ? helper.pictureOf(view) : null
        if (!picture || picture.colours === undefined)
            return false
        if (picture.checksum !== remembered.checksum && picture.colours > 100) {
            remembered.checksum = picture.checksum
            remembered.colours = picture.colours
            ++remembered.changes
        }
        return remembered.changes >= 3
    }

    // ---- Exposure series and scripts: a two-shot series built on its page
    // and run; a script built on the editor (video mode, record 2 s, wait,
    // download new media) and run until the download queue holds its files.
    function textDialogAnswer(text) {
        var input = find(window.overlay, "inputField")
        input.text = text
        click(find(window.overlay, "acceptButton"))
    }

    function finishedDownloads() {
        var queue = AppManager.mediaDownloader
        var done = 0
        for (var i = 0; i < queue.count; ++i) {
            if (queue.get(i).downloadStatus === MediaDownloadItem.DS_Finished)
                ++done
        }
        return done
    }

    function moduleIndex(name) {
        var modules = top().controller.modules
        for (var i = 0; i < modules.count; ++i) {
            if (modules.get(i).name === name)
                return i
        }
        fail("no module " + name)
        return -1
    }

    function modeIndex(prefix) {
        for (var i = 0; i < camera.cameraModes.count; ++i) {
            if (camera.cameraModes.get(i).label.indexOf(prefix) === 0)
                return i
        }
        return -1
    }

    // Two road steps per script step: add it from the module list, then set
    // it up in the form that opens and close the form.
    function scriptStep(moduleName, configure) {
        return [
            { name: "add " + moduleName, ready: function() { return !dialog() && openPopups() === 0 && settle(1) },
              act: function() { top().controller.addNewModule(-1, moduleIndex(moduleName)) } },
            { name: "form of " + moduleName, ready: function() { return dialog() && settle(2) },
              act: function() {
                  var script = top().controller.script
                  configure(script.get(script.count - 1))
                  click(find(window.overlay, "acceptButton"))
              } }
        ]
    }

    function automationSteps() {
        // Exposure series and the live-stream step need the HERO4 generation.
        if (road.model === CameraModel.GoPro_Hero_2 || road.model === CameraModel.GoPro_Hero_3)
            return []
        var steps = [
            { name: "hdr tile", ready: function() { return find(top(), "functionTile_4") && !dialog() && settle(2) },
              act: function() { press("functionTile_4") } },
            { name: "hdr page", ready: function() { return find(top(), "shotList") && settle(2) },
              act: function() { shot("21-hdr-page-empty"); click(menuButton(top(), Translator.strAdd)) } },
            { name: "hdr name", ready: function() { return find(window.overlay, "inputField") && settle(2) },
              act: function() { textDialogAnswer("Road series") } },
            { name: "hdr first shot", ready: function() { return dialog() && settle(2) },
              act: function() {
                  top().controller.images.get(0).update_exposureCompensation(2)
                  shot("22-hdr-shot-form")
                  click(find(window.overlay, "acceptButton"))
              } },
            { name: "hdr add second", ready: function() { return !dialog() && openPopups() === 0 && settle(1) },
              act: function() { click(menuButton(top(), Translator.strAdd)) } },
            { name: "hdr second shot", ready: function() { return dialog() && settle(2) },
              act: function() {
                  top().controller.images.get(1).update_exposureCompensation(6)
                  top().controller.images.get(1).update_whiteBalance(5)
                  click(find(window.overlay, "acceptButton"))
              } },
            { name: "hdr series built", ready: function() { return !dialog() && openPopups() === 0 && find(top(), "shotList").count === 2 && settle(2) },
              act: function() {
                  shot("23-hdr-series")
                  remembered = { photos: camera.photosCaptured }
                  click(menuButton(top(), Translator.strStart))
              } },
            { name: "hdr running", ready: function() { return openPopups() > 0 },
              act: function() { shot("24-hdr-running") } },
            // The series says that it ended and that the camera is set back.
            { name: "hdr end told", ready: function() { return camera.photosCaptured >= remembered.photos + 2 && !find(window.overlay, "rejectButton") && find(window.overlay, "acceptButton") && settle(2) },
              act: function() { shot("24b-hdr-done"); click(find(window.overlay, "acceptButton")) } },
            { name: "hdr done", ready: function() { return openPopups() === 0 && camera.photosCaptured >= remembered.photos + 2 && settle(2) },
              act: function() {
                  report("hdr series took " + (camera.photosCaptured - remembered.photos) + " photos")
                  click(menuButton(top(), Translator.strClose))
              } },

            // The script tile lies below the fold of a phone-sized window.
            { name: "grid after hdr", ready: function() { return find(top(), "functionTile_4") && !find(top(), "shotList") && settle(3) },
              act: function() { find(top(), "functionTile_4").parent.parent.positionViewAtIndex(5, GridView.Contain) } },
            { name: "script tile", ready: function() { return find(top(), "functionTile_5") && settle(2) },
              act: function() { press("functionTile_5") } },
            { name: "script editor", ready: function() { return find(top(), "moduleList") && find(top(), "moduleList").count > 0 && settle(2) },
              act: function() { shot("25-script-editor-empty"); click(menuButton(top(), Translator.strNew)) } },
            { name: "script name", ready: function() { return find(window.overlay, "inputField") && settle(2) },
              act: function() { textDialogAnswer("Road script") } }
        ]
        steps = steps.concat(
            scriptStep(Translator.strCameraMode, function(step) { step.update_cameraModeIndex(modeIndex("Video")) }),
            scriptStep(Translator.strToggleRecording, function(step) { step.update_action(0) }),
            scriptStep(Translator.strWaitInterval, function(step) { step.update_interval(2000) }),
            scriptStep(Translator.strToggleRecording, function(step) { step.update_action(1) }),
            scriptStep(Translator.strWaitInterval, function(step) { step.update_interval(1500) }),
            scriptStep(Translator.strDownloadAllNewMedia, function(step) {}))
        return steps.concat([
            { name: "script built", ready: function() { return !dialog() && openPopups() === 0 && find(top(), "scriptList").count === 6 && settle(2) },
              act: function() {
                  shot("26-script-editor")
                  remembered = { videos: camera.videosCaptured, downloads: finishedDownloads() }
                  click(menuButton(top(), Translator.strStart))
              } },
            { name: "script running", ready: function() { return openPopups() > 0 },
              act: function() { shot("27-script-running") } },
            { name: "script done", ready: function() { return openPopups() === 0 && camera.videosCaptured > remembered.videos && finishedDownloads() > remembered.downloads && settle(2) },
              act: function() {
                  report("script recorded a video and downloaded " + (finishedDownloads() - remembered.downloads) + " files")
                  shot("28-script-done")
                  click(menuButton(top(), Translator.strClose))
              } },
            { name: "script closed", ready: function() { return find(top(), "functionTile_0") && !find(top(), "scriptList") && settle(2) },
              act: function() {} }
        ])
    }

    // ---- Media: the camera's card in the media browser with its thumbnails,
    // a photo, a video, a photo of a burst and (on a camera that shoots RAW)
    // a RAW twin ticked and downloaded, the download page until
    // all are finished, the photo deleted on the camera, the local media page.
    function mediaGrid() {
        return top() && top().objectName === "mediaBrowserPage" ? find(top(), "mediaGrid") : null
    }

    function mediaCells(grid) {
        var cells = []
        for (var i = 0; grid && i < grid.contentItem.children.length; ++i) {
            var cell = grid.contentItem.children[i]
            if (cell.visible && cell.objectName.indexOf("mediaCell_") === 0)
                cells.push(cell)
        }
        return cells
    }

    // Every file of the card is shown, each cell with its thumbnail.
    function thumbnailsShown() {
        var grid = mediaGrid()
        if (!grid || grid.count === 0 || grid.count !== camera.mediaItems.count || openPopups() > 0)
            return false
        var cells = mediaCells(grid)
        if (cells.length === 0)
            return false
        for (var i = 0; i < cells.length; ++i) {
            var thumbnail = find(cells[i], "thumbnail")
            if (!thumbnail || thumbnail.empty)
                return false
        }
        return true
    }

    function mediaIndex(name) {
        var grid = mediaGrid()
        for (var i = 0; grid && i < grid.count; ++i) {
            if (grid.model.get(i).filename === name)
                return i
        }
        return -1
    }

    function mediaCell(name) {
        var grid = mediaGrid()
        var index = mediaIndex(name)
        if (!grid || index < 0)
            return null
        grid.positionViewAtIndex(index, GridView.Contain)
        return find(grid, "mediaCell_" + index)
    }

    function downloadOf(name) {
        var queue = AppManager.mediaDownloader
        for (var i = queue.count - 1; i >= 0; --i) {
            var entry = queue.get(i)
            if (entry.media && entry.media.filename === name)
                return entry
        }
        return null
    }

    function finishedDownload(name) {
        var entry = downloadOf(name)
        return entry && entry.downloadStatus === MediaDownloadItem.DS_Finished && entry.downloadProgress === 100
    }

    function messageAnswered() {
        var accept = find(window.overlay, "acceptButton")
        if (accept)
            click(accept)
    }

    function popupEntry(text) {
        return findWhere(window.overlay, function(child) { return child.text === text && child.clicked !== undefined })
    }

    // The first file of the grid that the test takes, and that no download
    // took yet (a second copy would land beside the first under another name).
    function firstMediaWhere(test) {
        var grid = mediaGrid()
        for (var i = 0; grid && i < grid.count; ++i) {
            var item = grid.model.get(i)
            if (!downloadOf(item.filename) && test(item))
                return item
        }
        return null
    }

    function isBurstPhoto(item) {
        return item.mediaType === MediaItem.MT_Photo && /^G[0-9P][0-9]{6}\.JPG$/.test(item.filename)
    }

    function shootsRaw() {
        return road.model === CameraModel.GoPro_Hero_5 || road.model === CameraModel.GoPro_Hero_6
            || road.model === CameraModel.GoPro_Hero_7
    }

    function isRawTwin(item) {
        return /\.GPR$/.test(item.filename)
    }

    // The files the media road downloads, by name.
    function mediaToFetch() {
        var names = [remembered.photo, remembered.video, remembered.burst]
        if (remembered.twin)
            names.push(remembered.twin)
        return names
    }

    function mediaSteps() {
        if (road.model === CameraModel.GoPro_Hero_2 || road.model === CameraModel.GoPro_Hero_3)
            return []
        return [
            { name: "media tile", ready: function() { return find(top(), "functionTile_2") && !dialog() && openPopups() === 0 && settle(2) },
              act: function() { press("functionTile_2") } },
            // A model that shoots RAW lists a photo's twin.
            { name: "media browser", ready: function() { return thumbnailsShown() && (!shootsRaw() || firstMediaWhere(isRawTwin)) && settle(2) },
              act: function() {
                  var grid = mediaGrid()
                  var photo = firstMediaWhere(function(item) { return item.mediaType === MediaItem.MT_Photo && item.filename.indexOf("GOPR") === 0 && !isRawTwin(item) })
                  var video = firstMediaWhere(function(item) { return item.mediaType === MediaItem.MT_Video })
                  var burst = firstMediaWhere(isBurstPhoto)
                  var twin = firstMediaWhere(isRawTwin)
                  if (!photo || !video || !burst)
                      fail("the card shows no photo, no video or no burst photo")
                  report("media browser shows " + grid.count + " files with thumbnails")
                  remembered = { photo: photo.filename, photoSize: photo.fileSize, video: video.filename, videoSize: video.fileSize,
                                 burst: burst.filename, twin: twin ? twin.filename : "" }
                  shot("29-media-browser")
                  var names = mediaToFetch()
                  for (var i = 0; i < names.length; ++i)
                      click(mediaCell(names[i]))
              } },
            { name: "media ticked", ready: function() {
                  var grid = mediaGrid()
                  var checked = 0
                  for (var i = 0; grid && i < grid.count; ++i)
                      checked += grid.model.get(i).checked ? 1 : 0
                  var names = mediaToFetch()
                  for (var j = 0; j < names.length; ++j) {
                      if (!grid.model.get(mediaIndex(names[j])).checked)
                          return false
                  }
                  return checked === names.length && settle(1)
              },
              act: function() { shot("30-media-ticked"); click(menuButton(top(), Translator.strDownload)) } },
            { name: "media queued", ready: function() { return mediaToFetch().every(downloadOf) && find(window.overlay, "acceptButton") && settle(1) },
              act: function() { messageAnswered() } },
            { name: "download page opened", ready: function() { return openPopups() === 0 && mediaGrid() && settle(1) },
              act: function() { click(menuButton(top(), Translator.strDownloadManager)) } },
            { name: "download page", ready: function() {
                  var list = top() && top().objectName === "downloadManagerPage" ? find(top(), "downloadList") : null
                  return list && list.count > 0 && mediaToFetch().every(finishedDownload) && settle(2)
              },
              act: function() {
                  report("downloaded " + remembered.photo + " " + remembered.photoSize + " bytes")
                  report("downloaded " + remembered.video + " " + remembered.videoSize + " bytes")
                  // What a group photo and a RAW twin show once downloaded is their own size.
                  report("fetched burst photo " + remembered.burst + " shown as " + downloadOf(remembered.burst).media.readableName)
                  if (remembered.twin)
                      report("fetched raw twin " + remembered.twin + " shown as " + downloadOf(remembered.twin).media.readableName)
                  shot("31-download-page")
                  click(menuButton(top(), Translator.strClose))
              } },
            // One file deleted through its own menu, as a right click opens it.
            { name: "media browser again", ready: function() { return mediaGrid() && mediaCell(remembered.photo) && openPopups() === 0 && settle(2) },
              act: function() {
                  var cell = mediaCell(remembered.photo)
                  reveal(cell)
                  if (!helper.click(cell, Qt.RightButton))
                      fail("cannot open the menu of " + remembered.photo)
              } },
            { name: "media menu", ready: function() { return popupEntry(Translator.strDelete) && settle(2) },
              act: function() { shot("32-media-menu"); click(popupEntry(Translator.strDelete)) } },
            { name: "delete question", ready: function() { return find(window.overlay, "acceptButton") && find(window.overlay, "rejectButton") && settle(2) },
              act: function() { shot("33-delete-question"); click(find(window.overlay, "acceptButton")) } },
            { name: "media deleted", ready: function() { return mediaGrid() && mediaIndex(remembered.photo) < 0 && mediaIndex(remembered.video) >= 0 && openPopups() === 0 && settle(2) },
              act: function() {
                  report("deleted " + remembered.photo + " on the camera, " + mediaGrid().count + " files left")
                  shot("34-media-after-delete")
                  click(menuButton(top(), Translator.strLocalMediaBrowser))
              } },
            { name: "local media", ready: function() { return top() && top().objectName === "localMediaPage" && find(top(), "mediaGrid") && settle(3) },
              act: function() {
                  report("local media page lists " + find(top(), "mediaGrid").count + " files")
                  shot("35-local-media")
                  click(menuButton(top(), Translator.strClose))
              } },
            { name: "local media closed", ready: function() { return mediaGrid() && openPopups() === 0 && settle(2) },
              act: function() { click(menuButton(top(), Translator.strClose)) } },
            { name: "media closed", ready: function() { return find(top(), "functionTile_0") && !mediaGrid() && settle(2) },
              act: function() {} }
        ]
    }

    // Every chapter of the video ticked in the media browser and downloaded,
    // the download page until all of them are finished.
    function chapterSteps() {
        if (chapters.length === 0)
            return []
        var everyChapter = function(test) { return chapters.every(test) }
        return [
            { name: "media tile", ready: function() { return find(top(), "functionTile_2") && !dialog() && openPopups() === 0 && settle(2) },
              act: function() { press("functionTile_2") } },
            { name: "chapters listed", ready: function() {
                  return thumbnailsShown() && everyChapter(function(name) { return mediaIndex(name) >= 0 }) && settle(2)
              },
              act: function() {
                  report("media browser shows " + mediaGrid().count + " files with thumbnails")
                  shot("21-media-chapters")
                  for (var i = 0; i < chapters.length; ++i)
                      click(mediaCell(chapters[i]))
              } },
            { name: "chapters ticked", ready: function() {
                  return mediaGrid() && everyChapter(function(name) { return mediaGrid().model.get(mediaIndex(name)).checked }) && settle(1)
              },
              act: function() { click(menuButton(top(), Translator.strDownload)) } },
            { name: "chapters queued", ready: function() { return everyChapter(downloadOf) && find(window.overlay, "acceptButton") && settle(1) },
              act: function() { messageAnswered() } },
            { name: "download page opened", ready: function() { return openPopups() === 0 && mediaGrid() && settle(1) },
              act: function() { click(menuButton(top(), Translator.strDownloadManager)) } },
            { name: "chapters downloaded", ready: function() {
                  return top() && top().objectName === "downloadManagerPage" && everyChapter(finishedDownload) && settle(2)
              },
              act: function() {
                  for (var i = 0; i < chapters.length; ++i)
                      report("downloaded " + chapters[i] + " " + downloadOf(chapters[i]).media.fileSize + " bytes")
                  shot("22-chapters-downloaded")
                  click(menuButton(top(), Translator.strClose))
              } },
            { name: "media browser after the chapters", ready: function() { return mediaGrid() && openPopups() === 0 && settle(2) },
              act: function() { click(menuButton(top(), Translator.strClose)) } },
            { name: "chapters closed", ready: function() { return find(top(), "functionTile_0") && !mediaGrid() && settle(2) },
              act: function() {} }
        ]
    }

    // Each entry waits until its condition holds, then acts.
    property var steps: [
        { name: "main page", ready: function() { return find(window.contentItem, "btnAddNewCamera") && settle(2) },
          act: function() { shot("01-main-page"); press("btnAddNewCamera") } },
        { name: "model selection", ready: function() { return showModel(find(top(), "listView")) && find(top(), "modelButton_" + road.model) && settle(2) },
          act: function() { shot("02-wizard-model"); press("modelButton_" + road.model) } },
        { name: "instructions", ready: function() { return top() && top().instruction && find(top(), "btnNext") && settle(2) },
          act: function() { shot("03-wizard-instructions"); pressNextThroughPictures() } },
        { name: "wifi page", ready: function() { return field(Translator.strEnableAutomaticWifi) && settle(2) },
          act: function() {
              shot("04-wizard-wifi")
              // It starts unticked where the desktop cannot join networks itself.
              var automatic = field(Translator.strEnableAutomaticWifi).checked
              report("wifi page, automatic connection " + (automatic ? "ticked" : "unticked"))
              if (automatic)
                  click(wizardEditor(Translator.strEnableAutomaticWifi))
          } },
        { name: "wifi page without automatic Wifi", ready: function() { return !field(Translator.strEnableAutomaticWifi).checked && find(top(), "btnNext") && settle(1) },
          act: function() { press("btnNext") } },
        { name: "manual wifi", ready: function() { return top() && top().instruction && top().instruction.title === Translator.strManualWifiConnect && settle(2) },
          act: function() { shot("05-wizard-manual-wifi"); pressNextThroughPictures() } },
        // A camera that needs no pairing goes straight on to its name.
        { name: "pairing", ready: function() { return (field(Translator.strPairCamera) || field(Translator.strSetName)) && settle(2) },
          act: function() {
              if (!field(Translator.strPairCamera))
                  return
              shot("06-wizard-pairing"); enterPin(); click(wizardEditor(Translator.strPairCamera))
          } },
        { name: "name", ready: function() { return field(Translator.strSetName) && settle(2) },
          act: function() { shot("07-wizard-name"); click(wizardEditor(Translator.strSetName)) } },
        { name: "function grid", ready: function() { return road.camera && road.camera.connectionState === AbstractCamera.CS_Connected && find(top(), "functionTile_0") && !dialog() && settle(3) },
          act: function() { shot("08-function-grid"); press("functionTile_0") } },

        // Camera control page: photo mode, a photo, video mode, a recording.
        { name: "camera controls", ready: function() { return controlsReady() && camera.currentCameraModeIndex >= 0 && settle(2) },
          act: function() {
              report("camera mode " + modeName())
              remembered = { photos: camera.photosCaptured, videos: camera.videosCaptured, photoMode: modeLabel("Photo"), videoMode: modeLabel("Video") }
              if (!remembered.photoMode || !remembered.videoMode)
                  fail("the camera offers no photo or no video mode")
              shot("10-camera-controls")
              openModes()
          } },
        { name: "mode list", ready: function() { return choiceOf(modeCombo(), remembered.photoMode) && settle(2) },
          act: function() { shot("11-mode-list"); click(choiceOf(modeCombo(), remembered.photoMode)) } },
        { name: "photo mode", ready: function() { return modeName() === remembered.photoMode && settle(1) },
          act: function() { report("camera mode " + modeName()); click(buttonOf(find(top(), "fieldList"), "Record")) } },
        { name: "photo", ready: function() { return camera.photosCaptured > remembered.photos },
          act: function() { report("camera took a photo, photos " + camera.photosCaptured); openModes() } },
        { name: "mode list again", ready: function() { return choiceOf(modeCombo(), remembered.videoMode) && settle(2) },
          act: function() { click(choiceOf(modeCombo(), remembered.videoMode)) } },
        { name: "video mode", ready: function() { return modeName() === remembered.videoMode && settle(1) },
          act: function() { report("camera mode " + modeName()); click(buttonOf(find(top(), "fieldList"), "Record")) } },
        { name: "recording", ready: function() { return camera.recordingState === AbstractCamera.RS_Video && settle(3) },
          act: function() { report("camera recording"); shot("12-recording"); click(buttonOf(find(top(), "fieldList"), "Stop")) } },
        { name: "recording stopped", ready: function() { return camera.recordingState === AbstractCamera.RS_Idle && camera.videosCaptured > remembered.videos },
          act: function() { report("camera stopped recording, videos " + camera.videosCaptured); click(menuButton(top(), "Close")) } },

        // The generated settings page: one list setting changed through its field.
        { name: "grid again", ready: function() { return find(top(), "functionTile_3") && !controlsReady() && settle(3) },
          act: function() { press("functionTile_3") } },
        { name: "settings page", ready: function() { return settingField(dialog()) && settingField(dialog()).rows.count > 0 && settle(3) },
          act: function() {
              var f = settingField(dialog())
              remembered = { before: currentChoice(f) }
              report("camera setting " + settingLabel + " " + remembered.before)
              if (remembered.before === settingChoice)
                  fail("the setting is already " + settingChoice)
              editorOf(dialog(), function(candidate) { return candidate === f })
              road.settled = 0
          } },
        { name: "setting field", ready: function() { return settle(2) },
          act: function() {
              shot("13-settings-page")
              var f = settingField(dialog())
              click(editorOf(dialog(), function(candidate) { return candidate === f }))
          } },
        { name: "setting choices", ready: function() {
              var f = settingField(dialog())
              return choiceOf(editorOf(dialog(), function(candidate) { return candidate === f }), settingChoice) && settle(2)
          },
          act: function() {
              shot("14-settings-choices")
              var f = settingField(dialog())
              click(choiceOf(editorOf(dialog(), function(candidate) { return candidate === f }), settingChoice))
          } },
        // The field shows the choice at once; it must still show it after
        // several status replies, or the camera did not take it.
        { name: "setting changed", ready: function() { return currentChoice(settingField(dialog())) === settingChoice && settle(8) },
          act: function() {
              report("camera setting " + settingLabel + " " + currentChoice(settingField(dialog())))
              shot("15-settings-changed")
              click(find(window.overlay, "acceptButton"))
          } },
        { name: "settings closed", ready: function() { return !dialog() && find(top(), "functionTile_0") && settle(2) },
          act: function() { shot("16-function-grid-after"); press("functionTile_1") } },

        // The live preview: frames, a reset of the stream, frames again, back.
        { name: "live preview", ready: function() { return videoView() && settle(2) },
          act: function() { watchPreview() } },
        { name: "preview frames", ready: function() { return showsFrames() },
          act: function() {
              report("preview shows frames, colours " + remembered.colours)
              shot("17-live-preview")
          } },
        // Long enough for the sound to be heard and recorded.
        { name: "preview sound", ready: function() { return settle(12) },
          act: function() { click(menuButton(top(), Translator.strReset)); watchPreview() } },
        { name: "preview restarted", ready: function() { return road.previewStarts > remembered.starts && showsFrames() },
          act: function() {
              report("preview shows frames again, colours " + remembered.colours)
              shot("18-live-preview-restarted")
              click(menuButton(top(), Translator.strClose))
          } },
        { name: "preview closed", ready: function() { return !videoView() && find(top(), "functionTile_0") && settle(2) },
          act: function() {
              report("camera live preview " + camera.livePreviewActive)
              remembered = { modes: camera.cameraModes.count, fields: 0 }
              press("btnDisconnect")
          } },

        // Disconnected and connected again from the main page's camera tile:
        // the camera's pages are built anew, not doubled.
        { name: "disconnected", ready: function() { return camera.connectionState === AbstractCamera.CS_Disconnected && find(window.contentItem, "btnAddNewCamera") && !dialog() && settle(2) },
          act: function() {
              report("camera disconnected")
              shot("19-main-page-disconnected")
              // An impatient user presses twice: one connection, one progress dialog.
              var tile = findWhere(find(window.contentItem, "camerasListView"), function(child) { return child.camera === camera })
              click(tile)
              click(tile)
          } },
        { name: "connected again", ready: function() { return camera.connectionState === AbstractCamera.CS_Connected && find(top(), "functionTile_0") && openPopups() === 0 && settle(3) },
          act: function() {
              report("camera connected again, modes " + camera.cameraModes.count + " before " + remembered.modes)
              press("functionTile_3")
          } },
        { name: "settings again", ready: function() { return settingField(dialog()) && settle(3) },
          act: function() {
              var list = dialog()
              var same = 0
              for (var i = 0; i < list.count; ++i) {
                  var f = list.model.get(i)
                  if (f.section === settingSection && f.label === settingLabel)
                      ++same
              }
              report("settings page again, " + settingLabel + " fields " + same)
              shot("20-settings-page-again")
              click(find(window.overlay, "acceptButton"))
          } },
        { name: "settings closed again", ready: function() { return !dialog() && find(top(), "functionTile_0") && settle(1) },
          act: function() {} },
    ].concat(road.mediaSteps(), road.chapterSteps(), road.automationSteps(), [

        { name: "done", ready: function() { return true },
          act: function() { report("camera " + road.camera.name + " state " + road.camera.connectionState + " listed " + AppManager.cameras.rowCount()); Qt.exit(0) } }
    ])

    Timer {
        interval: 250
        repeat: true
        running: road.window !== null
        property int waited: 0
        onTriggered: {
            var current = road.steps[road.step]
            if (!current.ready()) {
                if (++waited > 80 * Number(road.option("time-scale", "1")))
                    road.fail("waiting for " + current.name)
                return
            }
            waited = 0
            road.settled = 0
            road.report("step " + current.name)
            road.step++
            current.act()
        }
    }
}
