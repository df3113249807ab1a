#pragma once

#include "camera/abstractipcamera.h"
#include "drivers/hero4/goprocameranewimpl.h"

#include <QJsonDocument>
#include <QList>
#include <QTimer>
#include <QUdpSocket>

#include <functional>

class AbstractMediaManager;
class AbstractLiveStreamDecoder;
class GenericFieldList;
class GoProPairing;
class GoProSettingsPage;
class MediaDownloadItem;
class MediaItem;
class ProgressObject;
class SocketDownloader;

// A camera of the HERO4 generation and later, over its gpControl HTTP interface.
struct GoProSelfDescription;

class GoProHero4Camera : public AbstractIPCamera, public GoProCameraNewImplCallback
{
    Q_OBJECT
    Q_PROPERTY(int cameraPort READ cameraPort NOTIFY cameraPortChanged)
    Q_PROPERTY(int previewPort READ previewPort NOTIFY previewPortChanged)
    Q_PROPERTY(int pairingPort READ pairingPort NOTIFY pairingPortChanged)
    Q_PROPERTY(int powerOnPort READ powerOnPort NOTIFY powerOnPortChanged)
    // Thumbnails and files; the camera serves them on port 80.
    Q_PROPERTY(int mediaPort READ mediaPort NOTIFY mediaPortChanged)

public:
    // How often and how long a power off keeps stopping a recording that the
    // camera still reports, before it gives up.
    static constexpr int MaxPowerOffStops = 5;
    static constexpr int PowerOffRetryDelayMs = 500;
    // A large card takes the camera a while to list.
    static constexpr int MediaListTimeoutMs = 20000;

    enum class StatusRequest { SelfDescription, Status };
    // Each kind of reply has its own limit, about ten times the largest a
    // real camera sends: a few KB of status, a self-description under
    // 400 KB, a list of some tens of thousands of files. A longer reply
    // fails rather than filling the memory.
    static constexpr qint64 MaxStatusReplyBytes = 64 * 1024;
    static constexpr qint64 MaxSelfDescriptionBytes = 4 * 1024 * 1024;
    static constexpr qint64 MaxMediaListBytes = 32 * 1024 * 1024;
    // How long a self-description may take from its first bytes on, over
    // every attempt of a connect: the largest real one needs 3 s at the edge
    // of the Wifi's range, and one at the limit above 30 s at 1 Mbit/s.
    static constexpr int DescriptionDeadlineMs = 30000;

    GoProHero4Camera(const QString &name, CameraModel::ModelId modelId, QObject *parent);
    ~GoProHero4Camera() override;
    // The models this class is made for; the later ones have GoProHero5Camera.
    static QList<CameraModel::ModelId> modelIds();

    int cameraPort() const { return m_cameraPort; }
    int previewPort() const { return m_previewPort; }
    int pairingPort() const { return m_pairingPort; }
    int powerOnPort() const { return m_powerOnPort; }
    int mediaPort() const { return m_mediaPort; }

    void loadFromStorage(const QVariantMap &data) override;
    QVariantMap saveToStorage() override;

    void sendHttpRequest(const QString &target, int timeoutMs, const CommandCallback &callback,
                         const QVariantMap &headers) override;
    void sendCommand(const QString &command, const CommandCallback &callback) override;
    void setCameraMode(int index, const CommandCallback &callback) override;
    void startRecording(const CommandCallback &callback) override;
    void stopRecording(const CommandCallback &callback) override;
    void tagMoment(const CommandCallback &callback) override;
    void powerOffCamera(const CommandCallback &callback) override;
    void startLivePreview(const CommandCallback &callback, bool withDecoder) override;
    void stopLivePreview(const CommandCallback &callback) override;
    void refreshMediaItems(const CommandCallback &callback, bool loadThumbnails) override;
    void deleteMediaItem(MediaItem *item, const CommandCallback &callback) override;
    void deleteMediaItems(const QList<MediaItem *> &items, std::shared_ptr<bool> canceled,
                          const MediaDeleteCallback &done) override;
    void whenMediaListComplete(const std::function<void()> &then) override;
    void populateCameraControls(GenericFieldList *fields) override;
    QString livePreviewUrl() override;
    void pairCameraInternal(const PairingCallback &callback, bool withProgress, ProgressObject *progress,
                            const QVariantMap &parameters) override;

    void settingValueChanged(const QString &id, int value) override;
    void recordValueChanged(GoProSetting *record, const QString &id, int value) override;
    // Its media manager probes for the RAW twins of photos the list does not mark.
    virtual AbstractMediaManager *createMediaManager();
    static bool shootsRaw(CameraModel::ModelId model);
    // By the model name the camera's self-description gives ("HERO6 Black").
    static bool shootsRaw(const QString &describedModel);
    // Whether this camera shoots RAW photos, as it describes itself.
    bool camerasShootsRaw() const;
    // The camera's media manager, made on first need.
    AbstractMediaManager *ensureMediaManager();
    AbstractMediaManager *currentMediaManager() const { return mediaManager; }
    virtual AbstractLiveStreamDecoder *createLiveStreamDecoder();

    // The card's list as the camera gives it now.
    void readMediaList(const CommandCallback &callback);
    // Deletes one file of the camera's card.
    void deleteMediaFile(const QString &directory, const QString &filename, const CommandCallback &callback);
    void sendSettingValue(const QString &path, int value, const CommandCallback &callback);
    void sendCommandParameter(const QString &commandUrl, const QString &parameter, const CommandCallback &callback);

    QVariantMap currentSettings() const;
    int cameraModeIndex(int group, int subModeId) const;

    // One reply of the status poll, read as what its request asked for.
    void handleStatusReply(const QByteArray &reply, StatusRequest request);
    // The poll's road for a self-description: parsed and read on a worker,
    // as a large one would stop the window, and the camera built from it
    // here afterwards.
    void readSelfDescriptionInBackground(const QByteArray &reply);

    // The camera as its last description and status told it, for the
    // settings page and the tests to read.
    const GoProCameraNewImpl *state() const { return impl; }
    GenericFieldList *settingsPage() const;
    const std::vector<ModeEntry> &modes() const { return offeredModes; }
    // Values the settings page shows and the camera keeps: the battery in
    // bars of three, and whether the camera is beeping to be found.
    void setBatteryBars(int bars);
    void setLocateActive(bool active);

    // The title of the driver's error messages, and what a pairing the user
    // canceled ends with.
    static QString errorTitle();
    static QString pairingCanceledText();

    // Another deadline than DescriptionDeadlineMs, for a test of it.
    void setDescriptionDeadline(int ms) { descriptionDeadline.setInterval(ms); }

    // The Wake-on-LAN packet for a MAC text.
    static QByteArray powerOnPacket(const QString &mac);
    // The text of a name or value in a request line, UTF-8 percent-encoded.
    static QString encoded(const QString &text);
    // The camera's factory-default Wifi password.
    static QString defaultWifiPassword();

public slots:
    bool update_cameraPort(int cameraPort);
    bool update_previewPort(int previewPort);
    bool update_pairingPort(int pairingPort);
    bool update_powerOnPort(int powerOnPort);
    bool update_mediaPort(int mediaPort);
    void sendPowerOnPacket();
    void sendPreviewKeepAlivePacket();
    void startPairing() override;
    void showSettings() override;
    void connectToCamera() override;
    void disconnectFromCamera() override;
    void requestStatusUpdate() override;
    void startMediaDownload(MediaDownloadItem *item) override;
    QString getConnectionErrorString() override;

signals:
    void cameraPortChanged(int cameraPort);
    void previewPortChanged(int previewPort);
    void pairingPortChanged(int pairingPort);
    void powerOnPortChanged(int powerOnPort);
    void mediaPortChanged(int mediaPort);

protected:
    // How the last poll ended: with an HTTP answer (whose problem, if any, is
    // pollProblem) or without one (pollProblem says why).
    bool pollAnswered = false;
    QString pollProblem;

private:
    void initStatusSocket();
    void descriptionTooSlow();
    void forgetCameraDescription();
    void deleteLiveStreamDecoder();
    void countFailedReply();
    // A device that answered the connect, but not with a description, may be
    // a camera of the older generation; the connect ends once that is known.
    void endConnectAfterGenerationProbe();
    static bool isOlderGenerationPasswordRecord(const QByteArray &reply);
    void forgetMedia();
    // Whether a reply is a self-description with modes and settings, or a
    // status reply with its status map.
    static bool isStatusReply(const QJsonDocument &document);
    // Whether the connection opens in the turn that read the description or
    // in the next one.
    enum class Opening { Now, NextTurn };
    void readSelfDescription(const GoProSelfDescription &description, GoProDescriptionIndex &&index, Opening opening);
    void openConnection();
    struct DescriptionReading;
    void selfDescriptionRead(DescriptionReading &reading, Opening opening);
    // False when the reply held only values of the wrong type.
    bool applyStatus(const QJsonObject &reply);
    void updateCurrentModeIndex(bool modeChanged);
    void powerOff(const CommandCallback &callback, int stopsSent);

    int m_cameraPort = 8080;
    int m_previewPort = 8554;
    int m_pairingPort = 443;
    int m_powerOnPort = 9;
    int m_mediaPort = 80;
    GoProCameraNewImpl *impl;
    QUdpSocket powerOnSocket;
    QUdpSocket keepAliveSocket;
    SocketDownloader *statusSocket = nullptr;
    StatusRequest statusRequest = StatusRequest::Status;
    std::vector<ModeEntry> offeredModes;
    QTimer keepAliveTimer;
    // Preview starts wait for the stops sent before them; a stop makes the
    // starts before it void.
    int previewStopsPending = 0;
    quint64 previewGeneration = 0;
    QList<std::function<void()>> startsAfterStop;
    AbstractMediaManager *mediaManager = nullptr;
    // The model the camera's self-description names; empty until one was read.
    QString describedModel;
    quint64 mediaListGeneration = 0;
    // Converted for the few that ask, not for every reply.
    QJsonObject statusSettings;
    // The generated settings page and the pairing sequence, each with its
    // own state; they reach the camera's requests and dialogs through its
    // public interface.
    GoProSettingsPage *page;
    GoProPairing *pairing;
    bool powerOffSent = false;
    // A description being read on the worker: no other is asked for, and
    // a disconnect makes its result void.
    bool readingDescription = false;
    quint64 descriptionGeneration = 0;
    // Runs from the first bytes of a connect's self-description until the
    // whole of one came: a camera that trickles it cannot keep the connect
    // going for minutes, attempt after attempt.
    QTimer descriptionDeadline;
};
