/*
 * Holds the camera list together and runs connects, downloaded files, file pickers and the
 * keep-screen-on state from one object on the main event loop. Connect requests pass an optional
 * Wi-Fi join and then a progress dialog, and one shared handler settles each outcome. New-file
 * events wait in a global queue, are posted to the application object and return through the event
 * filter, which sends media to the photo library and keeps the rest for the local list. Service
 * hooks are shared by the whole process, and the queue hook has to be set before a manager is
 * constructed.
 */
#include "app/abstractappmanager.h"

#include "camera/abstractipcamera.h"
#include "camera/cameralistmodel.h"
#include "camera/cameramodellist.h"
#include "camera/httpdownloader.h"
#include "camera/wifimanager.h"
#include "platform/ios/devicehooks.h"
#include "platform/ios/documentpicker.h"
#include "platform/ios/externalrequestevent.h"
#include "platform/ios/globaleventhandler.h"
#include "platform/ios/iosdocumentpicker.h"
#include "platform/ios/iosgallerysaver.h"
#include "platform/ios/newfileevent.h"
#include "platform/ios/photolibrary.h"
#include "platform/ios/windowactivity.h"
#include "qmlmodels/abstractqmlhelper.h"
#include "qmlmodels/menuinfoitemlist.h"
#include "settings/globalsettings.h"
#include "storage/databasemanager.h"

#include <QDebug>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <memory>

namespace {

// One copy for the process. Each hook is tested before it is called, so a hook left unset switches
// off its feature instead of crashing.
AbstractAppManager::MediaServices g_mediaServices;

// A page's close request reaches the interface through the manager.
void closePage(AbstractAppManager* manager, int windowId)
{
    emit manager->requestCurrentSubViewClose(windowId);
}

void installPageCloser()
{
    AbstractQmlHelper::setPageCloser(&closePage);
}

} // namespace

// Qt runs this while the application object is being constructed. No manager has to exist by then,
// because closePage receives the manager as an argument with each call.
Q_COREAPP_STARTUP_FUNCTION(installPageCloser)

void AbstractAppManager::setMediaServices(const MediaServices& services)
{
    // makeQueue is read once, in the constructor, so setting it later creates no download queue
    // for an existing manager. The other hooks are looked up at each use and may change at any
    // time.
    g_mediaServices = services;
}

const AbstractAppManager::MediaServices& AbstractAppManager::mediaServices()
{
    return g_mediaServices;
}

AbstractAppManager::AbstractAppManager(QObject* parent)
    : AbstractManager(parent)
{
    m_cameras = new SortedCameraListModel(this);
    m_popupMenuEntries = new MenuInfoItemList(this);
    m_topMenus = new MenuInfoItemList(this);
    // A filter on the application object sees the events posted by processQueuedEvents. It has to
    // be in place before the first of them is delivered.
    QCoreApplication::instance()->installEventFilter(this);
    // Events queued from now on are forwarded at once. Those already waiting stay in the queue
    // until setInitialized drains it.
    connect(GlobalEventHandler::instance(), &GlobalEventHandler::eventQueued, this, &AbstractAppManager::processQueuedEvents);
    m_settings = GlobalSettings::instance();
    if (m_settings) {
        connect(m_settings, &GlobalSettings::saveFailed, this,
                [this](const QString& message) { emit showMessageDialog(tr("Error"), message); });
    }
    // These calls pass this manager before loadStoredCameras and setSourceModel use the camera
    // list through instance() without an argument.
    CameraModelList::instance(this);
    CameraListModel::instance(this);
    HttpDownloader::sharedNetworkAccessManager(this);
    if (g_mediaServices.makeQueue)
        m_mediaDownloader = g_mediaServices.makeQueue(this, m_settings ? m_settings->lastMediaExportPath() : QString());
    connect(this, &AbstractManager::requestFilePicker, this, &AbstractAppManager::handleFilePickerRequest);
    loadStoredCameras();
    // Attached once the stored cameras are in the list, so the sorted view starts from the full
    // set.
    m_cameras->setSourceModel(CameraListModel::instance());
    m_windowActivity = new WindowActivity(this);
    connect(m_windowActivity, &WindowActivity::shownChanged, this, &AbstractAppManager::followWindowActivity);
    // Needs m_windowActivity, because the first update already asks whether the window is shown.
    followKeepScreenOn();
    finishInterruptedLibrarySaves();
}

AbstractAppManager::~AbstractAppManager()
{
    // The application object can be gone before the manager is, and then there is no filter left
    // to remove.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void AbstractAppManager::followKeepScreenOn()
{
    if (!m_settings)
        return;
    connect(m_settings, &AbstractGlobalSettings::keepScreenOnChanged, this, &AbstractAppManager::updateKeepScreenOn);
    // The stored value has to hold from the start, not only from its first change.
    updateKeepScreenOn();
}

// A desktop screen saver is held off only while someone can see the window.
void AbstractAppManager::updateKeepScreenOn()
{
    // All four conditions must hold, so missing settings or a hidden window release the screen
    // even when the option is on.
    const bool on = m_settings && m_settings->keepScreenOn() && m_windowActivity && m_windowActivity->isShown();
    // int(on) is 0 or 1, so the platform call is made only when the result differs from the stored
    // one. Repeated shown or settings signals cost nothing.
    if (int(on) == m_keepScreenOn)
        return;
    m_keepScreenOn = on;
    setKeepScreenOn(on);
}

// The launch itself is handled by setInitialized; a window shown again after
// it was minimised or hidden is the phone's return from the background.
void AbstractAppManager::followWindowActivity(bool shown)
{
    updateKeepScreenOn();
    if (!shown) {
        m_wasHidden = true;
        // Settings are written on the way out, since the system may end a background application
        // without further notice.
        if (m_settings)
            m_settings->saveSettings();
        return;
    }
    // The first shown report with no earlier hide belongs to the launch and stops here, so the
    // launch work is not done twice.
    if (!m_wasHidden)
        return;
    processQueuedEvents();
    // The queue is rebuilt before connectQueuedCameras runs, so it reflects the connection states
    // at the moment of return.
    queueAutoConnectCameras();
    connectQueuedCameras();
}

void AbstractAppManager::loadStoredCameras()
{
    DatabaseManager* database = DatabaseManager::instance();
    // The prototype is only handed to the database for the load and is destroyed when this method
    // returns. It never enters the camera list.
    std::unique_ptr<AbstractCamera> prototype(AbstractCamera::createCamera(QString(), CameraModel::GoPro_Hero_4, nullptr));
    if (!database || !prototype)
        return;
    const QList<AbstractDatabaseStorageItemInterface*> items = database->loadStorageItems(prototype.get());
    for (AbstractDatabaseStorageItemInterface* item : items) {
        auto* camera = dynamic_cast<AbstractCamera*>(item);
        if (!camera)
            continue;
        CameraListModel::instance()->addCamera(camera);
        // Fills the queue for the launch. Later returns from the background build it anew in
        // queueAutoConnectCameras.
        if (camera->autoConnect())
            m_autoConnectQueue.append(camera);
    }
}

void AbstractAppManager::setInitialized()
{
    // The desktop may never report the application active at launch (no
    // window focus yet, or none at all), so the launch itself counts as that:
    // what waited in the queue before the manager existed is delivered now.
    processQueuedEvents();
    fillTopMenus();
    // The delay lets this call return to the event loop first. With the manager as context, the
    // timer is dropped if the manager is destroyed before it fires.
    QTimer::singleShot(100, this, [this]() { connectQueuedCameras(); });
}

void AbstractAppManager::createPopupMenuForCamera(AbstractCamera*)
{
}

void AbstractAppManager::fillTopMenus()
{
}

void AbstractAppManager::connectQueuedCameras()
{
}

// Called from handleConnectOutcome when an attempt ends connected and its dialog was not
// cancelled, just before that dialog is finished.
void AbstractAppManager::cameraConnected(AbstractCamera*)
{
}

void AbstractAppManager::popupMenuClosed()
{
    m_popupMenuEntries->clear();
}

// Relays a camera's dialog and page signals to the interface. Call it once per camera: the
// connections are not unique, so a second call would show each dialog twice.
void AbstractAppManager::registerCamera(AbstractCamera* camera)
{
    if (!camera)
        return;
    connect(camera, &AbstractCamera::showMessageDialog, this, &AbstractManager::showMessageDialog);
    connect(camera, &AbstractCamera::showQuestionDialog, this, &AbstractManager::showQuestionDialog);
    connect(camera, &AbstractCamera::showProgressDialog, this, &AbstractManager::showProgressDialog);
    connect(camera, &AbstractCamera::showListSelectionDialog, this, &AbstractManager::showListSelectionDialog);
    connect(camera, &AbstractCamera::showTextInputDialog, this, &AbstractManager::showTextInputDialog);
    connect(camera, &AbstractCamera::showFieldEditDialog, this, &AbstractManager::showFieldEditDialog);
    connect(camera, &AbstractCamera::showFieldEditPage, this, &AbstractManager::showFieldEditPage);
    connect(camera, &AbstractCamera::requestCurrentSubViewClose, this, &AbstractManager::requestCurrentSubViewClose);
    // The camera's own signal carries no argument, so the lambda adds the camera to tell the
    // interface whose page to open.
    connect(camera, &AbstractCamera::showMediaManager, this, [this, camera]() { emit showMediaManager(camera); });
    connect(camera, &AbstractCamera::showLivePreview, this, [this, camera]() { emit showLivePreview(camera); });
}

void AbstractAppManager::connectToCameraWithProgress(AbstractCamera* camera)
{
    if (!camera)
        return;
    // A join of this camera is already under way; its own connect follows.
    if (camera->property("lvWifiJoinRunning").toBool()) {
        qDebug() << "Already connecting";
        return;
    }
    // A request for a connected camera is a reconnect: the old session is closed before the new
    // attempt starts.
    if (camera->connectionState() == AbstractCamera::CS_Connected)
        camera->disconnectFromCamera();
    auto* ipCamera = qobject_cast<AbstractIPCamera*>(camera);
    // A camera that is not an IP camera gives a null cast and connects directly, as does one that
    // needs no join or a platform that cannot perform it.
    if (ipCamera && ipCamera->connectToWifi() && isWifiJoinSupported())
        joinWifiThenConnect(camera);
    else
        connectToCamera(camera);
}

// Expects an AbstractIPCamera, which connectToCameraWithProgress has checked. The join runs
// asynchronously and its final state decides whether connectToCamera follows.
void AbstractAppManager::joinWifiThenConnect(AbstractCamera* camera)
{
    auto* ipCamera = qobject_cast<AbstractIPCamera*>(camera);
    WifiManager* wifi = createWifiManager(this);
    connect(wifi, &WifiManager::showMessageDialog, this, &AbstractManager::showMessageDialog);
    connect(wifi, &WifiManager::showQuestionDialog, this, &AbstractManager::showQuestionDialog);
    connect(wifi, &WifiManager::showProgressDialog, this, &AbstractManager::showProgressDialog);
    QPointer<AbstractIPCamera> guarded = ipCamera;
    // Set before connectToNetwork, so that a result reported from within that call still clears
    // the flag last. While it is set, further requests for this camera are turned away.
    camera->setProperty("lvWifiJoinRunning", true);
    connect(wifi, &WifiManager::networkConnectionStateChanged, this, [this, guarded, wifi](WifiManager::NetworkConnectionState state) {
        if (state == WifiManager::NCS_Connecting)
            return;
        // Any state other than connecting ends the join. The deletion is deferred because the
        // Wi-Fi manager is still emitting the signal handled here.
        wifi->deleteLater();
        if (!guarded)
            return;
        guarded->setProperty("lvWifiJoinRunning", false);
        if (state == WifiManager::NCS_Connected) {
            guarded->update_wifiConnectionFailureCount(0);
            AbstractIPCamera* camera = guarded;
            // The camera is the timer's context, so a camera deleted within these 100 ms cancels
            // the connect.
            QTimer::singleShot(100, camera, [this, camera]() { connectToCamera(camera); });
        } else if (state == WifiManager::NCS_Error || state == WifiManager::NCS_Canceled) {
            guarded->update_wifiConnectionFailureCount(guarded->wifiConnectionFailureCount() + 1);
            // Two failed or cancelled joins in a row switch auto-connect off: the first raises the
            // count from 0 to 1, the second to 2, which resets it to 0. A successful join in
            // between also starts the count again.
            if (guarded->wifiConnectionFailureCount() >= 2) {
                guarded->update_wifiConnectionFailureCount(0);
                guarded->update_autoConnect(false);
            }
        }
    });
    wifi->connectToNetwork(ipCamera->wifiParameters(), true);
}

void AbstractAppManager::connectToCamera(AbstractCamera* camera)
{
    if (!camera)
        return;
    if (camera->connectionState() == AbstractCamera::CS_Connecting) {
        qDebug() << "Already connecting";
        return;
    }
    // Held by a guarded pointer because the dialog object deletes itself after finished, while the
    // lambdas below may outlive it.
    QPointer<ProgressObject> progress =
        new ProgressObject(tr("Connecting"), tr("Connecting to the camera..."), this);
    progress->update_cancelable(true);
    // The watcher stands for this one attempt. It is the context of the state connection, so
    // removing it ends the listening without touching the camera's other connections, and its
    // lvDone property marks the attempt as settled.
    auto* watcher = new QObject(this);
    connect(camera, &AbstractCamera::connectionStateChanged, watcher,
            [this, camera, progress, watcher]() { handleConnectOutcome(camera, progress, watcher); });
    QPointer<AbstractCamera> guarded = camera;
    connect(progress, &ProgressObject::cancel, this, [guarded]() {
        // A camera that got through before the cancel arrived stays connected.
        if (guarded && guarded->connectionState() == AbstractCamera::CS_Connecting)
            guarded->disconnectFromCamera();
    });
    connect(progress, &ProgressObject::finished, progress, &QObject::deleteLater);
    emit showProgressDialog(progress);
    camera->connectToCamera();
    // A camera that did not start connecting sends no state change; its
    // outcome is known now and the dialog must not stay open.
    if (camera->connectionState() != AbstractCamera::CS_Connecting && progress && !watcher->property("lvDone").toBool())
        handleConnectOutcome(camera, progress, watcher);
}

// Settles an attempt exactly once, whether reached by a state change or directly from
// connectToCamera. Intermediate states are ignored and leave the watcher listening.
void AbstractAppManager::handleConnectOutcome(AbstractCamera* camera, QPointer<ProgressObject> progress, QObject* watcher)
{
    const AbstractCamera::ConnectionState state = camera->connectionState();
    if (state != AbstractCamera::CS_Connected && state != AbstractCamera::CS_Disconnected)
        return;
    if (watcher->property("lvDone").toBool())
        return;
    // Marked before anything is emitted, so a state change caused by the code below cannot settle
    // the attempt again. The watcher is deleted later, which lets connectToCamera still read the
    // mark after an outcome that came during its own call.
    watcher->setProperty("lvDone", true);
    watcher->disconnect();
    disconnect(camera, nullptr, watcher, nullptr);
    watcher->deleteLater();
    if (!progress)
        return;
    // Cancelling disconnects the camera and so arrives here as disconnected. The user asked for
    // that, so no error is shown, but finished is still emitted to close the dialog.
    if (!progress->isCanceled()) {
        if (state == AbstractCamera::CS_Connected)
            cameraConnected(camera);
        else
            emit showMessageDialog(tr("Error"), camera->getConnectionErrorString());
    }
    emit progress->finished();
}

void AbstractAppManager::queueAutoConnectCameras()
{
    // Cleared first, so that cameras left over from the launch or an earlier return are not queued
    // twice.
    m_autoConnectQueue.clear();
    const QList<AbstractCamera*> cameras = CameraListModel::instance()->cameras();
    for (AbstractCamera* camera : cameras) {
        if (camera->connectionState() == AbstractCamera::CS_Disconnected && camera->autoConnect())
            m_autoConnectQueue.append(camera);
    }
}

bool AbstractAppManager::eventFilter(QObject* watched, QEvent* event)
{
    // Qt derives this from window focus, which moves between windows without
    // the application going anywhere; WindowActivity stands in for it.
    if (event->type() == QEvent::ApplicationStateChange)
        return false;
    // The type check is what makes the static_cast valid. Returning true ends delivery here, so
    // the application object never receives the event.
    if (event->type() == NewFileEvent::eventType()) {
        handleNewFileEvent(static_cast<NewFileEvent*>(event));
        return true;
    }
    if (event->type() == ExternalRequestEvent::eventType())
        return false;
    return AbstractManager::eventFilter(watched, event);
}

void AbstractAppManager::handleNewFileEvent(const NewFileEvent* event)
{
    if (event->action() == NewFileEvent::NFA_ExcludeFromBackup)
        excludeFromBackup(event->filePath());
    else if (event->action() == NewFileEvent::NFA_SaveToGallery)
        saveToGallery(event);
}

// The library moves the file away (or copies it and removes it itself), so
// nothing here deletes the download: its name may belong to another file by
// the time the answer comes.
void AbstractAppManager::saveToGallery(const NewFileEvent* event)
{
    // Everything needed later is copied out now, because Qt deletes a posted event after delivery
    // and the library answers after that.
    const QString path = event->filePath();
    const QImage thumbnail = event->thumbnail();
    const PhotoLibrary::Kind kind = PhotoLibrary::kindOf(path);
    if (kind == PhotoLibrary::NotMedia) {
        keepForLocalMedia(path, thumbnail);
        return;
    }
    auto* saver = new IOSGallerySaver(this);
    // The object that asked for the file may be gone when the save ends, and then nobody is told
    // the library name.
    const QPointer<QObject> origin = event->origin();
    connect(saver, &IOSGallerySaver::finished, this, [this, saver, path, thumbnail, origin](bool error) {
        saver->deleteLater();
        if (error) {
            keepForLocalMedia(path, thumbnail);
            reportLibraryProblem(saver->problem());
            return;
        }
        // A success ends the run of equal problems. Failures A, A, then a success, then A give two
        // dialogs: one for the first A and one for the last.
        m_lastLibraryProblem.clear();
        if (origin && g_mediaServices.tellSavedPath)
            g_mediaServices.tellSavedPath(origin.data(), saver->libraryFilename());
    });
    saver->saveFile(path, kind == PhotoLibrary::Video, event->keepLocalFile());
}

// Keyed as the local media list will describe the file it keeps.
void AbstractAppManager::keepForLocalMedia(const QString& path, const QImage& thumbnail)
{
    // Without a thumbnail, a database or a key function there is nothing to store. The file itself
    // is not touched here.
    if (thumbnail.isNull() || !DatabaseManager::instance() || !g_mediaServices.localFileKey)
        return;
    DatabaseManager::instance()->saveThumbnail(g_mediaServices.localFileKey(path), thumbnail, TT_LocalFile);
}

// One dialog per problem, not one for each file of a download queue that
// meets it.
void AbstractAppManager::reportLibraryProblem(const QString& problem)
{
    if (problem.isEmpty() || problem == m_lastLibraryProblem)
        return;
    m_lastLibraryProblem = problem;
    emit showMessageDialog(tr("Photo library"),
                           problem + QLatin1Char('\n')
                               + tr("The file stays in the download folder; the local media page lists it."));
}

// A copy into the library that a quit or a kill cut off is finished before
// the first new file arrives.
void AbstractAppManager::finishInterruptedLibrarySaves()
{
    auto* saver = new IOSGallerySaver(this);
    // Nobody waits for this result, so the saver only removes itself and a failure raises no
    // dialog.
    connect(saver, &IOSGallerySaver::finished, saver, &QObject::deleteLater);
    saver->finishInterruptedSaves();
}

// The choice reaches the requester later through its answer method, so the picker methods hold the
// request by a guarded pointer in case it is deleted meanwhile.
void AbstractAppManager::handleFilePickerRequest(FilePickerObject* info)
{
    if (!info)
        return;
    if (info->selectionMode() == FilePickerObject::FSM_Single) {
        pickSingleFile(info);
    } else if (info->selectionMode() == FilePickerObject::FSM_Save) {
        pickSaveName(info);
    }
}

// The dialog does not run an event loop of its own: a nested one would let
// camera replies and timers re-enter the manager while it waits.
void AbstractAppManager::pickSaveName(FilePickerObject* info)
{
    const QString start = info->startPath() + QDir::separator() + info->suggestedFilename();
    QPointer<FilePickerObject> request = info;
    DocumentPickerBackend::current()->pickSaveName(this, info->title(), start, info->fileDialogFilter(),
                                                   [request](const QString& path) {
                                                       // An empty path means that no name was chosen and is
                                                       // passed on as an empty list, not as a list holding
                                                       // one empty name.
                                                       if (request)
                                                           request->answer(path.isEmpty() ? QStringList() : QStringList{ path });
                                                   });
}

void AbstractAppManager::pickSingleFile(FilePickerObject* info)
{
    auto* picker = new IOSDocumentPicker(this);
    picker->setStartFolder(info->startPath());
    picker->setFilter(info->fileDialogFilter());
    QPointer<FilePickerObject> request = info;
    connect(picker, &IOSDocumentPicker::documentOpened, this, [picker, request](bool error, const QString& filename) {
        picker->deleteLater();
        // A dismissed picker still answers, with no file, so the requester
        // does not wait for ever.
        if (request)
            request->answer(error ? QStringList() : QStringList{ filename });
    });
    picker->startPicking();
}

void AbstractAppManager::processQueuedEvents()
{
    // The queue gives null when it is empty, so calling this again is harmless. postEvent takes
    // ownership of each event and only queues it, so the handling happens in eventFilter once the
    // event loop runs.
    while (QEvent* event = GlobalEventHandler::takeQueuedEvent())
        QCoreApplication::postEvent(QCoreApplication::instance(), event);
}
