#pragma once

#include "camera/abstractipcamera.h"
#include "drivers/hero4/goprocameranewimpl.h"

#include <QJsonDocument>
#include <QList>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#include <functional>
#include <unordered_map>

class AbstractMediaManager;
class AbstractLiveStreamDecoder;
class ComboBoxField;
class DateTimeField;
class GenericField;
class GenericFieldList;
class MediaDownloadItem;
class MediaItem;
class ProgressObject;
class SocketDownloader;

// A camera of the HERO4 generation and later, over its gpControl HTTP interface.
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
    // How long the date picker must rest before its value goes to the camera.
    static constexpr int DateTimeSettleMs = 1000;
    // A large card takes the camera a while to list.
    static constexpr int MediaListTimeoutMs = 20000;

    enum class StatusRequest { SelfDescription, Status };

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
    void populateCameraControls(GenericFieldList *fields) override;
    QString livePreviewUrl() override;
    void pairCameraInternal(const PairingCallback &callback, bool withProgress, ProgressObject *progress,
                            const QVariantMap &parameters) override;

    void settingValueChanged(const QString &id, int value) override;
    void recordValueChanged(GoProSetting *record, const QString &id, int value) override;
    virtual AbstractMediaManager *createMediaManager();
    // The camera's media manager, made on first need.
    AbstractMediaManager *ensureMediaManager();
    AbstractMediaManager *currentMediaManager() const { return mediaManager; }
    virtual AbstractLiveStreamDecoder *createLiveStreamDecoder();

    // Deletes one file of the camera's card.
    void deleteMediaFile(const QString &directory, const QString &filename, const CommandCallback &callback);
    void sendSettingValue(const QString &path, int value, const CommandCallback &callback);
    void sendCommandParameter(const QString &commandUrl, const QString &parameter, const CommandCallback &callback);

    QVariantMap currentSettings() const;
    int cameraModeIndex(int group, int subModeId) const;

    // One reply of the status poll, read as what its request asked for.
    void handleStatusReply(const QByteArray &reply, StatusRequest request);

    GoProCameraNewImpl *state() const { return impl; }
    GenericFieldList *settingsPage() const { return settingsFields; }
    const std::vector<ModeEntry> &modes() const { return offeredModes; }

    // The Wake-on-LAN packet for a MAC text.
    static QByteArray powerOnPacket(const QString &mac);
    // The date and time parameter of the camera's clock; empty for a year it cannot hold.
    static QString dateTimeParameter(const QDateTime &dateTime);
    // The Wifi name and password rules of the pairing form; empty when they hold.
    static QString wifiSettingsProblem(const QString &name, const QString &password);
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

private slots:
    void updateSelectionLists();
    void updateWidgetVisibility();

protected:
    QString pairingErrorMessage;
    QString errorTitle;
    // Why the last connect failed, when the camera's answer said more than a silence.
    QString connectionProblem;

private:
    void initStatusSocket();
    void forgetCameraDescription();
    void deleteLiveStreamDecoder();
    void countFailedReply();
    void forgetMedia();
    // Whether a reply is a self-description with modes and settings, or a
    // status reply with its status map.
    static bool isCameraDescription(const QJsonDocument &document);
    static bool isStatusReply(const QJsonDocument &document);
    void readSelfDescription(const QJsonObject &document);
    void applyStatus(const QJsonObject &reply);
    void updateCurrentModeIndex(bool modeChanged);
    void powerOff(const CommandCallback &callback, int stopsSent);
    void removeListedMediaItem(uint key, MediaItem *item);

    void addButton(const GoProSettingPtr &record, const SettingSectionPtr &section);
    void addToggle(const GoProSettingPtr &record, const SettingSectionPtr &section);
    void addSelect(const GoProSettingPtr &record, const SettingSectionPtr &section);
    void addReadonly(const GoProSettingPtr &record, const SettingSectionPtr &section);
    void addField(GenericField *field, const GoProSettingPtr &record, const SettingSectionPtr &section);
    void rebuildSelectField(ComboBoxField *field, GoProSetting *record);
    // A change the camera refused goes back to the camera's value, and the
    // user hears of it.
    CommandCallback revertOnRefusal(const GoProSettingPtr &record);
    void showCameraValue(const GoProSettingPtr &record);
    void buttonClicked(const QString &key);
    void confirmDeleteAllFiles();
    void confirmDeleteLastFile();
    void showSdCardInformation();
    void dateTimeEdited(DateTimeField *field, const QString &key);
    void sendPendingDateTime();
    QString commandUrl(const QString &key);
    QString settingUrl(const SettingOption &option) const;

    enum class PairingStepResult { Ok, Error, Canceled };
    using PairingStepHandler =
        std::function<void(PairingStepResult result, const QString &password, const QString &message)>;

    void startPairingInternal(GenericFieldList *fields, const QString &pin, bool changeWifi, const QString &wifiName,
                              const QString &wifiPassword);
    void finishPairingInternal(ProgressObject *progress, GenericFieldList *fields, const QString &pin,
                               const QString &wifiName, const QString &wifiPassword);
    void changeWifiSettings(ProgressObject *progress, GenericFieldList *fields, const QString &wifiName,
                            const QString &wifiPassword);
    void endDialogPairing(ProgressObject *progress, PairingStepResult result, const QString &message);
    void finishPairingWithCallback(const PairingCallback &callback, ProgressObject *progress, const QString &pin);
    // One HTTPS step of the pairing; the start step's reply carries the password.
    // A step the user started may, on Yes, replace a certificate that changed.
    void sendPairingStep(const QString &step, const QString &pin, QObject *owner, ProgressObject *progress,
                         bool mayReplaceCertificate, const PairingStepHandler &handler);
    void askToReplaceCertificate(const QByteArray &presented, const std::function<void(bool)> &answer);
    QNetworkRequest pairingRequest(const QString &step, const QString &pin) const;
    static QString fingerprint(const QByteArray &digest);
    void authorise(const QString &password, const std::function<void()> &next);
    QString pairingUrl(const QString &step, const QString &pin) const;

protected:
    static QString pairingCanceledText();

private:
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
    GenericFieldList *settingsFields;
    std::map<QString, QString> commandMap;
    GoProSchemaData schemaData;
    std::vector<ModeEntry> offeredModes;
    std::unordered_map<int, GenericField *> settingWidgets;
    // What a select field was last built from: a reply that changed neither
    // the record's filters nor its option costs no comparison.
    struct ShownOptions
    {
        int filterRevision = 0;
        // Where the current option stood among the record's options.
        int current = -1;
        int index = -1;
        bool built = false;
        // The values of the rows, as they were written.
        QVarLengthArray<int, 8> values;
    };
    // The page's fields with their records in page order, for the passes
    // over all of them after each status reply and for the values a reply
    // reports (GoProSetting::pageIndex): a flat list rather than a lookup by
    // widget id and a type test per field.
    struct PageField
    {
        GoProSetting *record;
        GenericField *field;
        ComboBoxField *select;
        ShownOptions shown;
    };
    std::vector<PageField> pageFields;
    // Whether every field of the page has shown its record's availability.
    bool pageVisibilityShown = false;
    void indexPageFields();
    // The page's entry of a record, null when it has no field.
    PageField *pageFieldOf(const GoProSetting *record);
    void rebuildSelectField(ComboBoxField *field, GoProSetting *record, ShownOptions &shown);
    bool applyingStatus = false;
    bool selectFieldsPending = false;
    QTimer keepAliveTimer;
    // Preview starts wait for the stops sent before them; a stop makes the
    // starts before it void.
    int previewStopsPending = 0;
    quint64 previewGeneration = 0;
    QList<std::function<void()>> startsAfterStop;
    AbstractMediaManager *mediaManager = nullptr;
    quint64 mediaListGeneration = 0;
    // Converted for the few that ask, not for every reply.
    QJsonObject statusSettings;
    QTimer dateTimeSettleTimer;
    QPointer<DateTimeField> pendingDateTimeField;
    QString pendingDateTimeKey;
    bool powerOffSent = false;
};
