#pragma once

#include "camera/appconstants.h"
#include "camera/cameramodel.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/listselectionobject.h"
#include "qmlmodels/menuinfoitemlist.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/propertyhelpers.h"
#include "qmlmodels/questionobject.h"
#include "qmlmodels/signaltriggerobject.h"
#include "qmlmodels/textinputobject.h"
#include "storage/abstractdatabasestorageitem.h"

#include <QPointer>
#include <QSize>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <type_traits>
#include <QWidget>

class AbstractLiveStreamDecoder;
class MediaDownloadItem;
class MediaItem;
class MediaItemModel;

// How the delete of one file on a camera's card ended.
struct MediaDeleteOutcome
{
    enum Kind { Deleted, Kept, Gone };
    Kind kind = Kept;
    // The file, as the user knows it.
    QString name;
    // Why it was not deleted, for the user.
    QString reason;
    // The camera refused or did not answer the delete itself.
    bool refused = false;
};
using MediaDeleteCallback = std::function<void(const QList<MediaDeleteOutcome>& outcomes)>;

// The device-independent camera: its observable state for QML, its requests
// for dialogs and pages, and the asynchronous operations the drivers supply.
class AbstractCamera : public AbstractDatabaseStorageItem
{
    Q_OBJECT
public:
    enum ConnectionState : int {
        CS_Disconnecting = 0,
        CS_Disconnected = 1,
        CS_Connecting = 2,
        CS_Connected = 3
    };
    Q_ENUM(ConnectionState)
    enum RecordingState {
        RS_Idle = 0,
        RS_Video = 1,
        RS_Photo = 2
    };
    Q_ENUM(RecordingState)
    enum ConnectedTarget {
        CT_DoNothing = 0,
        CT_ShowControls = 1,
        CT_ShowSettings = 2,
        CT_ShowMediaBrowser = 3,
        CT_ShowLivePreview = 4,
        CT_LAST_ENTRY = 5
    };
    Q_ENUM(ConnectedTarget)

    // Makes a camera of one driver class.
    using Maker = AbstractCamera* (*)(const QString& name, CameraModel::ModelId modelId, QObject* parent);
    // Makes a camera's media list. The media layer installs it at start-up.
    using MediaItemsMaker = MediaItemModel* (*)(AbstractCamera* camera);
    // Queues a camera's download (createMediaDownloadItem). The media layer,
    // which keeps the queue, installs it at start-up.
    using MediaDownloadMaker = MediaDownloadItem* (*)(AbstractCamera* camera, MediaItem* media,
                                                      const CommandCallback& callback,
                                                      bool deleteMediaFromCameraAfterDownload,
                                                      const QString& targetPath);

private:
    LV_READONLY_PROPERTY(QString, name)
    LV_READONLY_PROPERTY(CameraModel*, model)
    LV_READONLY_PROPERTY(ConnectionState, connectionState)
    LV_READONLY_PROPERTY(ConnectedTarget, connectedTarget)
    LV_READONLY_PROPERTY(bool, requiresPairing)
    LV_READONLY_PROPERTY(bool, hasMediaBrowser)
    LV_READONLY_PROPERTY(bool, hasLivePreview)
    LV_READONLY_PROPERTY(bool, hasTagMoment)
    LV_READONLY_PROPERTY(bool, hasPowerOff)
    LV_READONLY_PROPERTY(bool, silentMode)
    LV_READONLY_PROPERTY(bool, autoConnect)
    LV_READONLY_PROPERTY(bool, isTemporaryCamera)
    LV_READONLY_PROPERTY(int, defaultTimeout)
    LV_READONLY_PROPERTY(int, recordingDuration)
    LV_READONLY_PROPERTY(int, remainingRecordingDuration)
    LV_READONLY_PROPERTY(float, batteryLevel)
    LV_READONLY_PROPERTY(int, photosCaptured)
    LV_READONLY_PROPERTY(int, videosCaptured)
    LV_READONLY_PROPERTY(int, remainingPhotos)
    LV_READONLY_PROPERTY(RecordingState, recordingState)
    LV_READONLY_PROPERTY(KeyValueItemList*, cameraModes)
    LV_READONLY_PROPERTY(int, currentCameraModeIndex)
    LV_READONLY_PROPERTY(MediaItemModel*, mediaItems)
    LV_READONLY_PROPERTY(bool, livePreviewActive)

public:
    AbstractCamera(const QString& name, CameraModel::ModelId modelId, QObject* parent);

    Q_INVOKABLE QString getConnectionStateString(ConnectionState state) const;
    Q_INVOKABLE QString getConnectedTargetString(ConnectedTarget target) const;

    void loadFromStorage(const QVariantMap& data) override;
    QVariantMap saveToStorage() override;
    AbstractDatabaseStorageItemInterface* createFromStorage(const QVariant& data) override;
    AbstractCamera* storageObject() override;

    virtual void sendHttpRequest(const QString& target, int timeoutMs, const CommandCallback& callback,
                                 const QVariantMap& headers) = 0;
    virtual void sendCommand(const QString& command, const CommandCallback& callback) = 0;
    virtual void setCameraMode(int index, const CommandCallback& callback) = 0;
    virtual void startRecording(const CommandCallback& callback) = 0;
    virtual void stopRecording(const CommandCallback& callback) = 0;
    virtual void tagMoment(const CommandCallback& callback) = 0;
    virtual void powerOffCamera(const CommandCallback& callback) = 0;
    virtual void startLivePreview(const CommandCallback& callback, bool withDecoder) = 0;
    virtual void stopLivePreview(const CommandCallback& callback) = 0;
    virtual void refreshMediaItems(const CommandCallback& callback, bool loadThumbnails) = 0;
    virtual void deleteMediaItem(MediaItem* item, const CommandCallback& callback) = 0;
    // Deletes the files the user chose, one at a time, and done gets each
    // file's outcome in the order given; a refused delete ends the rest, as
    // does canceled (read before each delete is sent). Each file is
    // confirmed on the camera's card right before its delete is sent.
    virtual void deleteMediaItems(const QList<MediaItem*>& items, std::shared_ptr<bool> canceled,
                                  const MediaDeleteCallback& done) = 0;
    // Runs then, later, once the media list of the last refresh is complete:
    // a driver that probes for files the list leaves out (RAW twins) has
    // its answers. Without such probes, at the next turn of the event loop.
    virtual void whenMediaListComplete(const std::function<void()>& then);
    // Queues a download of media and hands it to startMediaDownload. The
    // callback hears of a finished or failed download, not of a cancelled one.
    // An empty targetPath means the queue's folder. Made by the maker the
    // download queue in media/ installs; without one, no entry.
    virtual MediaDownloadItem* createMediaDownloadItem(MediaItem* media, const CommandCallback& callback,
                                                       bool deleteMediaFromCameraAfterDownload,
                                                       const QString& targetPath);

    virtual void populateCameraOptions(GenericFieldList* fields);
    virtual void populateCameraControls(GenericFieldList* fields);
    virtual QString livePreviewUrl() = 0;
    virtual void pairCameraInternal(const PairingCallback& callback, bool withProgress, ProgressObject* progress,
                                    const QVariantMap& parameters) = 0;

    void pairCamera(const PairingCallback& callback, bool withProgress, const QVariantMap& parameters);
    // A callback for a command the user gave: when the camera does not carry
    // it out, the user is told, naming the action.
    CommandCallback reportingFailure(const QString& action);
    // A failure's text, with the detail that says why when there is one.
    static QString failureText(const QString& text, const QString& detail);
    // The message of a pairing that the user canceled.
    static QString pairingCanceledMessage();
    // What a pairing ends with when the camera refused the PIN.
    static QString pinRefusedMessage();
    // Why a camera name made only of blanks is refused.
    static QString emptyNameText();
    // The decoder of the running live preview; null when none runs. The
    // decoder's class lives in livepreview/, above this layer: as templates,
    // this and setLiveStreamDecoder are compiled where they are called, by
    // the drivers and the preview, which know the whole class.
    template <class Decoder = AbstractLiveStreamDecoder>
    Decoder* liveStreamDecoder() const
    {
        return m_liveStreamDecoder;
    }
    // The model number the camera was made for, also when the model table has
    // no row for it.
    CameraModel::ModelId modelId() const;

    // The camera of the driver registered for the model; null for a model
    // that no driver serves.
    static AbstractCamera* createCamera(const QString& name, CameraModel::ModelId modelId, QObject* parent);
    // The drivers register at start-up: each names the models it serves and
    // its maker. A later registration of a model replaces the earlier one.
    static void registerDriver(const QList<CameraModel::ModelId>& modelIds, Maker maker);
    // Whether a stored map names a model a driver makes.
    static bool canCreateFromStorage(const QVariantMap& map);
    static void setMediaItemsMaker(MediaItemsMaker maker);
    static void setMediaDownloadMaker(MediaDownloadMaker maker);
    // The same for a camera class with the driver constructor's arguments:
    // registerDriver<GoProHero4Camera>(GoProHero4Camera::modelIds()).
    template <class Camera>
    static void registerDriver(const QList<CameraModel::ModelId>& modelIds)
    {
        registerDriver(modelIds, [](const QString& name, CameraModel::ModelId modelId, QObject* parent) -> AbstractCamera* {
            return new Camera(name, modelId, parent);
        });
    }

public slots:
    void addNewCameraUI();
    void showCameraOptionsUI();
    virtual void startPairing();
    virtual void showSettings() = 0;
    virtual void connectToCamera() = 0;
    virtual void disconnectFromCamera() = 0;
    void showCameraControls();
    virtual void requestStatusUpdate() = 0;
    virtual void startMediaDownload(MediaDownloadItem* item) = 0;
    virtual QString getConnectionErrorString();

    // What the user is told when a camera's entry could not be written.
    static QString notStoredMessage(const QString& name, const QString& error);

signals:
    void cameraOptionsFinished(bool canceled);
    void showMessageDialog(QString title, QString message, QWidget* parentWidget = nullptr);
    void showQuestionDialog(QuestionObject* info);
    void showProgressDialog(ProgressObject* info);
    void showListSelectionDialog(ListSelectionObject* info);
    void showTextInputDialog(TextInputObject* info);
    void showFieldEditDialog(QString title, GenericFieldList* fields, bool cancelable, bool modal, QSize dialogSize,
                             SignalTriggerObject* requestCloseObject = nullptr, QWidget* parentWidget = nullptr);
    void showFieldEditPage(QString title, GenericFieldList* fields, MenuInfoItemList* bottomMenus,
                           MenuInfoItemList* topMenus, bool cancelable, bool modal, QSize dialogSize);
    void stopAll();
    void loggerMessage(QString message, QVariant pars = QVariant());
    void showMediaManager();
    void showLivePreview();
    void requestCurrentSubViewClose(int windowId);

protected:
    template <class Decoder = AbstractLiveStreamDecoder>
    void setLiveStreamDecoder(std::common_type_t<Decoder>* decoder)
    {
        m_liveStreamDecoder = decoder;
    }

private:
    void showOptionsDialog(bool cancelable);
    void handleOptionsFinished(bool canceled);
    QString uniqueName() const;

    CameraModel::ModelId m_modelId;
    QPointer<AbstractLiveStreamDecoder> m_liveStreamDecoder;
};

Q_DECLARE_METATYPE(AbstractCamera::ConnectionState)
Q_DECLARE_METATYPE(AbstractCamera::RecordingState)
Q_DECLARE_METATYPE(AbstractCamera::ConnectedTarget)
