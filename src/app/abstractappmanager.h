#pragma once

#include "camera/abstractcamera.h"
#include "camera/sortedcameralistmodel.h"
#include "qmlmodels/abstractmanager.h"
#include "camera/sortedcameralistmodel.h"
#include "qmlmodels/propertyhelpers.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointer>

class AbstractCamera;
class GlobalSettings;
class MediaDownloadManager;
class NewFileEvent;
class ProgressObject;
class WindowActivity;

// The application manager's base: the configured cameras, connecting them,
// the menus of the main page and the application-wide events.
class AbstractAppManager : public AbstractManager
{
    Q_OBJECT
    LV_READONLY_PROPERTY(SortedCameraListModel*, cameras)
    LV_READONLY_PROPERTY(MediaDownloadManager*, mediaDownloader)
    LV_READONLY_PROPERTY(MenuInfoItemList*, popupMenuEntries)
    LV_READONLY_PROPERTY(MenuInfoItemList*, topMenus)

public:
    // What the manager uses of the media layer, which lives above this one
    // (media/) and installs these at start-up; without them there is no
    // download queue.
    struct MediaServices
    {
        // The process-wide download queue, into folder.
        MediaDownloadManager* (*makeQueue)(QObject* parent, const QString& folder) = nullptr;
        // The question's text about the queue's open downloads; empty when none is open.
        QString (*stillDownloadingText)(const MediaDownloadManager* queue) = nullptr;
        // Tells a download entry (a NewFileEvent's origin) where its file ended up.
        void (*tellSavedPath)(QObject* origin, const QString& path) = nullptr;
        // The key under which the local media list keeps the file's thumbnail.
        uint (*localFileKey)(const QString& path) = nullptr;
    };
    static void setMediaServices(const MediaServices& services);
    static const MediaServices& mediaServices();

    explicit AbstractAppManager(QObject* parent = nullptr);
    ~AbstractAppManager() override;

    // Called once by the main page when it has been built.
    Q_INVOKABLE virtual void setInitialized();
    Q_INVOKABLE virtual void createPopupMenuForCamera(AbstractCamera* camera);
    Q_INVOKABLE virtual void popupMenuClosed();
    // Disconnects a connected camera, joins its Wifi where asked and the
    // system can, then connects it with a progress dialog.
    Q_INVOKABLE void connectToCameraWithProgress(AbstractCamera* camera);

    // Lets the camera's dialog and page requests reach the interface.
    virtual void registerCamera(AbstractCamera* camera);
    virtual void connectToCamera(AbstractCamera* camera);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void showMediaManager(AbstractCamera* camera);
    void showLivePreview(AbstractCamera* camera);
    void showDownloadManager();

private slots:
    void handleFilePickerRequest(FilePickerObject* info);
    // Hands the events that waited in the global queue to the application.
    void processQueuedEvents();

protected:
    // The base offers no menu entries, connects no queued camera and shows
    // nothing for a connected camera; the application's manager does.
    // Fills the main page's bottom bar.
    virtual void fillTopMenus();
    // Connects the first camera waiting for auto-connect and empties the queue.
    virtual void connectQueuedCameras();
    virtual void cameraConnected(AbstractCamera* camera);

    void queueAutoConnectCameras();

    QPointer<GlobalSettings> m_settings;
    QList<QPointer<AbstractCamera>> m_autoConnectQueue;

private:
    void joinWifiThenConnect(AbstractCamera* camera);
    void handleConnectOutcome(AbstractCamera* camera, QPointer<ProgressObject> progress, QObject* watcher);
    void handleNewFileEvent(const NewFileEvent* event);
    void saveToGallery(const NewFileEvent* event);
    void keepForLocalMedia(const QString& path, const QImage& thumbnail);
    void reportLibraryProblem(const QString& problem);
    void finishInterruptedLibrarySaves();
    void pickSingleFile(FilePickerObject* info);
    void pickSaveName(FilePickerObject* info);
    void loadStoredCameras();
    void followKeepScreenOn();
    void updateKeepScreenOn();
    void followWindowActivity(bool shown);

    WindowActivity* m_windowActivity = nullptr;
    // The window was minimised or hidden since it was first shown.
    bool m_wasHidden = false;
    int m_keepScreenOn = -1;
    QString m_lastLibraryProblem;
};
