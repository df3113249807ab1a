#pragma once

#include "camera/abstractdownloader.h"
#include "camera/abstractipcamera.h"
#include "drivers/hero3/settingslistitem.h"

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QVector>

class AbstractLiveStreamDecoder;
class GoProMediaManager;
class HttpDownloader;
class Hero3ComboBoxField;
class Hero3SettingsForm;
class QIODevice;

// A camera of the older generation (HD HERO2, HERO3, HERO3+): plain HTTP
// commands with the camera's password, binary status records, settings from
// tables shipped with the program (the dialog is its Hero3SettingsForm), and
// an HLS live preview.
class GoProHero3Camera : public AbstractIPCamera
{
    Q_OBJECT
    Q_PROPERTY(int cameraPort READ cameraPort NOTIFY cameraPortChanged)

public:
    // A byte of the date command counts the year from 2000.
    static constexpr int FirstDateYear = 2000;
    static constexpr int LastDateYear = 2255;
    // The delete command prefixes the path with its length in one byte.
    static constexpr int MaxDeletePathBytes = 255;

    enum PendingStatusRequest { PSR_None = 0, PSR_CameraInfo = 1, PSR_BacpacStatus = 2, PSR_CameraStatus = 3 };

    GoProHero3Camera(const QString& name, CameraModel::ModelId modelId, QObject* parent);
    ~GoProHero3Camera() override;
    // The models this class is made for.
    static QList<CameraModel::ModelId> modelIds();

    int cameraPort() const { return m_cameraPort; }
    // The port of the commands and status records; the camera's is 80.
    int commandPort() const { return m_commandPort; }
    void setCommandPort(int port) { m_commandPort = port; }

    void sendHttpRequest(const QString& target, int timeoutMs, const CommandCallback& callback,
                         const QVariantMap& headers) override;
    void sendCommand(const QString& command, const CommandCallback& callback) override;
    void setCameraMode(int index, const CommandCallback& callback) override;
    void startRecording(const CommandCallback& callback) override;
    void stopRecording(const CommandCallback& callback) override;
    void tagMoment(const CommandCallback& callback) override;
    void powerOffCamera(const CommandCallback& callback) override;
    void startLivePreview(const CommandCallback& callback, bool withDecoder) override;
    void stopLivePreview(const CommandCallback& callback) override;
    void refreshMediaItems(const CommandCallback& callback, bool loadThumbnails) override;
    void deleteMediaItem(MediaItem* item, const CommandCallback& callback) override;
    void deleteMediaItems(const QList<MediaItem*>& items, std::shared_ptr<bool> canceled,
                          const MediaDeleteCallback& done) override;
    QString livePreviewUrl() override;
    void pairCameraInternal(const PairingCallback& callback, bool withProgress, ProgressObject* progress,
                            const QVariantMap& parameters) override;
    virtual AbstractLiveStreamDecoder* createLiveStreamDecoder();

    // The settings dialog's tables and the values the camera reported; see
    // Hero3SettingsForm.
    void loadSettings(int cameraType);
    void loadJsonAppValues(int cameraType);
    void applyReportedSettings(int cameraType, const QVector<QPair<QString, int>>& settings);

    // Sends one choice of a setting: its command path and the value.
    void sendSettingValue(const QString& path, int value, const CommandCallback& callback);
    void setCameraDateTime(const QString& parameterText, const CommandCallback& callback);
    void showCameraInformation();

    // A value as the camera reads a parameter byte: "%0b" for 11.
    static QString parameterText(int value);
    // The date command's parameter; empty for a date the camera cannot hold.
    static QString dateTimeParameter(const QDateTime& dateTime);
    // The delete command's parameter for a card path; empty for a path too
    // long for its length byte.
    static QString deleteParameter(const QString& path);
    // A text with the password of every request URL in it hidden.
    static QString redactedPassword(const QString& text);

    QString password() const { return cameraPassword; }
    int reportedCameraType() const { return cameraType; }
    int pendingStatus() const { return pendingStatusRequest; }
    QMap<QString, int> reportedSettingValues() const;
    GenericFieldList* settingsFields() const;
    Hero3ComboBoxField* settingField(const QString& id) const;
    QString cameraName() const { return cameraInfoName; }
    GoProMediaManager* media() const { return mediaManager; }

    // A media list is awaited this long.
    static constexpr int MediaListTimeoutMs = 20000;
    // Reply limits, about ten times the largest real reply: the status and
    // command records are a few hundred bytes; a full card's media list runs
    // to megabytes, a newer camera's self-description to hundreds of KB.
    static constexpr qint64 MaxRecordReplyBytes = 64 * 1024;
    static constexpr qint64 MaxMediaListBytes = 32 * 1024 * 1024;
    static constexpr qint64 MaxSelfDescriptionBytes = 4 * 1024 * 1024;

public slots:
    bool update_cameraPort(int cameraPort);
    void showSettings() override;
    void connectToCamera() override;
    void disconnectFromCamera() override;
    void requestStatusUpdate() override;
    void startMediaDownload(MediaDownloadItem* item) override;
    QString getConnectionErrorString() override;

signals:
    void cameraPortChanged(int cameraPort);

protected slots:
    void getBackPackInfo();

private:
    // The most a reply to this request may hold.
    static qint64 replyLimitOf(const QString& target);
    QString baseUrl(bool withPort) const;
    void sendPathCommand(bool withPort, const QString& path, const QString& parameterText, const CommandCallback& callback);
    // The card's list as the camera gives it now, and the delete of one of
    // its files: what the media manager's delete rules use.
    void readMediaList(const CommandCallback& callback);
    void deleteMediaFile(const QString& directory, const QString& filename, const CommandCallback& callback);
    void sendParameterCommand(bool withPort, const QString& path, int value, const CommandCallback& callback);
    void sendPlaceholderCommand(bool withPort, const QString& command, const CommandCallback& callback);
    void sendStatusRequest(bool withPort, const QString& path);
    QString encodedPassword() const;

    void handleReply(QIODevice* device, AbstractDownloader::DownloadResult result, const QString& errorMessage);
    void handlePasswordReply(AppConstants::CommandResult result, const QByteArray& reply);
    static bool isUsablePassword(const QString& password);
    void handleBacpacInfoReply(AppConstants::CommandResult result, const QByteArray& reply);
    bool applyBacpacStatus(const QByteArray& reply);
    bool applyCameraStatus(const QByteArray& reply);
    void applyCameraInfo(const QByteArray& reply);
    void countFailedStatusReply();
    void failConnect(const QString& reason);
    // The device answered the connect, but with nothing this generation
    // sends; a camera of the newer generation is told apart before the
    // connect ends.
    void failConnectAfterGenerationProbe(const QString& reason);
    // The connect's request got no answer, or one that was no record.
    void failConnectRequest(AppConstants::CommandResult result, const QString& reason);
    void deleteLiveStreamDecoder();

    int m_cameraPort = 8080;
    int m_commandPort = 80;
    int pendingStatusRequest = PSR_None;
    QPointer<HttpDownloader> statusDownloader;
    QString cameraPassword;
    // Why the last request's transfer failed, for the connect's reason.
    AbstractDownloader::Failure lastTransferFailure = AbstractDownloader::Failure::None;
    int cameraType = 0;
    int reportedCameraMode = 0;
    qint64 cardRemainingPhotos = 0;
    qint64 cardPhotoCount = 0;
    qint64 cardRemainingVideoTime = 0;
    qint64 cardVideoCount = 0;
    int wifiModuleVersion[4] = {0, 0, 0, 0};
    QString cameraInfoText;
    QString cameraInfoName;
    Hero3SettingsForm* m_settingsForm;
    GoProMediaManager* mediaManager = nullptr;
    // Only the newest media list request fills the list.
    quint64 mediaListGeneration = 0;
};
