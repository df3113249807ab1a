#include "drivers/hero4/goprohero4camera.h"

#include "camera/cameralistmodel.h"
#include "camera/httpdownloader.h"
#include "camera/socketdownloader.h"
#include "drivers/hero4/goprokeys.h"
#include "drivers/hero4/goproreply.h"
#include "drivers/hero4/goproselfdescription.h"
#include "livepreview/ffmpeglivestreamdecoder.h"
#include "media/gopromediamanager.h"
#include "media/mediadownloaditem.h"
#include "media/mediaitemmodel.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/datetimefield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/headerfootertextfield.h"
#include "qmlmodels/infotextfield.h"
#include "qmlmodels/keyvalueitem.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/questionobject.h"
#include "qmlmodels/textinputfield.h"
#include "settings/globalsettings.h"
#include "storage/databasemanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHostAddress>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <QUrl>

#include <utility>

namespace {

const QString selfDescriptionPath = QStringLiteral("/gp/gpControl");
const QString statusPath = QStringLiteral("/gp/gpControl/status");
const QString streamStartPath = QStringLiteral("/gp/gpControl/execute?p1=gpStream&c1=restart");
const QString streamStopPath = QStringLiteral("/gp/gpControl/execute?p1=gpStream&c1=stop");
constexpr int keepAliveIntervalMs = 2500;
const QByteArray keepAliveDatagram("_GPHD_:0:0:2:0.0\n");

void respondLater(QObject *context, const CommandCallback &callback, AppConstants::CommandResult result,
                  const QString &message)
{
    QMetaObject::invokeMethod(context, [callback, result, message] {
        if (callback)
            callback(result, message, QByteArray());
    }, Qt::QueuedConnection);
}

// The target as the request line carries it: blanks and bytes outside ASCII
// are percent-encoded, and a control byte, which could end the line and start
// another request, refuses the whole target.
std::optional<QByteArray> requestTarget(const QString &target)
{
    if (target.isEmpty())
        return std::nullopt;
    QByteArray line;
    for (const char c : target.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return std::nullopt;
        if (byte == ' ' || byte > 0x7f)
            line += '%' + QByteArray::number(byte, 16).toUpper();
        else
            line += c;
    }
    return line;
}

} // namespace

GoProHero4Camera::GoProHero4Camera(const QString &name, CameraModel::ModelId modelId, QObject *parent)
    : AbstractIPCamera(name, modelId, parent),
      impl(new GoProCameraNewImpl(this)),
      settingsFields(new GenericFieldList(this))
{
    pairingErrorMessage = tr("Error while pairing camera. Make sure that the camera is connected over Wifi (the "
                             "default Wifi password is '%1' if you have not changed it).")
                              .arg(defaultWifiPassword());
    errorTitle = tr("Error");
    update_requiresPairing(true);
    update_ip(QStringLiteral("10.5.5.9"));
    update_updateInterval(500);
    update_hasLivePreview(true);
    update_hasMediaBrowser(true);
    update_hasTagMoment(true);
    update_hasPowerOff(true);
    update_defaultTimeout(2000);
    WifiNetworkInfo wifi = wifiParameters();
    wifi.password = defaultWifiPassword();
    update_wifiParameters(wifi);

    keepAliveTimer.setInterval(keepAliveIntervalMs);
    connect(&keepAliveTimer, &QTimer::timeout, this, &GoProHero4Camera::sendPreviewKeepAlivePacket);
    dateTimeSettleTimer.setSingleShot(true);
    dateTimeSettleTimer.setInterval(DateTimeSettleMs);
    connect(&dateTimeSettleTimer, &QTimer::timeout, this, &GoProHero4Camera::sendPendingDateTime);
    // The dialog's OK stands for "done" with the date picker too.
    connect(settingsFields, &GenericFieldList::save, this, [this] {
        sendPendingDateTime();
        emit settingsFields->editingFinished();
    });
    connect(settingsFields, &GenericFieldList::cancel, this, [this] { emit settingsFields->editingFinished(); });
    initStatusSocket();
}

GoProHero4Camera::~GoProHero4Camera()
{
    deleteLiveStreamDecoder();
    delete impl;
    impl = nullptr;
}

QList<CameraModel::ModelId> GoProHero4Camera::modelIds()
{
    return {CameraModel::GoPro_Hero_4, CameraModel::GoPro_Hero_4Session, CameraModel::GoPro_HeroPlus};
}

namespace {

void registerHero4Driver()
{
    AbstractCamera::registerDriver<GoProHero4Camera>(GoProHero4Camera::modelIds());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerHero4Driver)

bool GoProHero4Camera::update_cameraPort(int cameraPort)
{
    if (m_cameraPort == cameraPort)
        return false;
    m_cameraPort = cameraPort;
    emit cameraPortChanged(cameraPort);
    return true;
}

bool GoProHero4Camera::update_previewPort(int previewPort)
{
    if (m_previewPort == previewPort)
        return false;
    m_previewPort = previewPort;
    emit previewPortChanged(previewPort);
    return true;
}

bool GoProHero4Camera::update_pairingPort(int pairingPort)
{
    if (m_pairingPort == pairingPort)
        return false;
    m_pairingPort = pairingPort;
    emit pairingPortChanged(pairingPort);
    return true;
}

bool GoProHero4Camera::update_powerOnPort(int powerOnPort)
{
    if (m_powerOnPort == powerOnPort)
        return false;
    m_powerOnPort = powerOnPort;
    emit powerOnPortChanged(powerOnPort);
    return true;
}

bool GoProHero4Camera::update_mediaPort(int mediaPort)
{
    if (m_mediaPort == mediaPort)
        return false;
    m_mediaPort = mediaPort;
    if (mediaManager)
        mediaManager->update_cameraPort(mediaPort);
    emit mediaPortChanged(mediaPort);
    return true;
}

void GoProHero4Camera::loadFromStorage(const QVariantMap &data)
{
    AbstractIPCamera::loadFromStorage(data);
    if (data.contains(QStringLiteral("mac")))
        impl->apMac = data.value(QStringLiteral("mac")).toString();
}

QVariantMap GoProHero4Camera::saveToStorage()
{
    QVariantMap data = AbstractIPCamera::saveToStorage();
    data.insert(QStringLiteral("mac"), impl->apMac);
    return data;
}

// ---- requests

void GoProHero4Camera::sendHttpRequest(const QString &target, int timeoutMs, const CommandCallback &callback,
                                       const QVariantMap &headers)
{
    const std::optional<QByteArray> line = requestTarget(target);
    if (!line) {
        qWarning() << "GoProHero4Camera: refusing a request whose target cannot be sent";
        respondLater(this, callback, AppConstants::CR_Error,
                     tr("The request holds characters that cannot be sent to the camera."));
        return;
    }
    sendSocketRequest(QString::fromLatin1(*line), quint16(m_cameraPort), timeoutMs, callback, headers);
}

void GoProHero4Camera::sendCommand(const QString &command, const CommandCallback &callback)
{
    const QString rest = command.startsWith(QLatin1Char('/')) ? command.mid(1) : command;
    sendHttpRequest(QStringLiteral("/gp/gpControl/") + rest, defaultTimeout(), callback, QVariantMap());
}

void GoProHero4Camera::sendSettingValue(const QString &path, int value, const CommandCallback &callback)
{
    sendCommand(QStringLiteral("%1/%2").arg(path).arg(value), callback);
}

void GoProHero4Camera::sendCommandParameter(const QString &commandUrl, const QString &parameter,
                                            const CommandCallback &callback)
{
    sendCommand(QStringLiteral("%1?p=%2").arg(commandUrl, parameter), callback);
}

QString GoProHero4Camera::encoded(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

// ---- camera operations

void GoProHero4Camera::setCameraMode(int index, const CommandCallback &callback)
{
    if (index < 0 || index >= int(offeredModes.size())) {
        const QString message = QStringLiteral("Illegal camera mode index: %1").arg(index);
        qWarning().noquote() << message;
        respondLater(this, callback, AppConstants::CR_Error, message);
        return;
    }
    const ModeEntry &entry = offeredModes[size_t(index)];
    if (impl->currentMode.group == entry.group && impl->currentMode.subModeId == entry.subModeId) {
        respondLater(this, callback, AppConstants::CR_Success, QString());
        return;
    }
    sendCommand(QStringLiteral("%1?mode=%2&sub_mode=%3")
                    .arg(impl->commandUrl(GoProKeys::SubMode))
                    .arg(GoProCameraNewImpl::apiModeNumber(entry.group))
                    .arg(GoProCameraNewImpl::apiSubModeNumber(entry)),
                callback);
}

void GoProHero4Camera::startRecording(const CommandCallback &callback)
{
    sendCommandParameter(impl->commandUrl(GoProKeys::Shutter), QStringLiteral("1"), callback);
}

void GoProHero4Camera::stopRecording(const CommandCallback &callback)
{
    sendCommandParameter(impl->commandUrl(GoProKeys::Shutter), QStringLiteral("0"), callback);
}

void GoProHero4Camera::tagMoment(const CommandCallback &callback)
{
    sendCommand(impl->commandUrl(GoProKeys::TagMoment), callback);
}

void GoProHero4Camera::powerOffCamera(const CommandCallback &callback)
{
    if (connectionState() != CS_Connected) {
        respondLater(this, callback, AppConstants::CR_Error, tr("The camera is not connected."));
        return;
    }
    powerOff(callback, 0);
}

void GoProHero4Camera::powerOff(const CommandCallback &callback, int stopsSent)
{
    if (recordingState() != RS_Video) {
        sendCommand(impl->commandUrl(GoProKeys::Power),
                    [this, callback](AppConstants::CommandResult result, const QString &message,
                                     const QByteArray &reply) {
                        // A camera that goes to sleep stops answering: no loss to report.
                        if (result == AppConstants::CR_Success)
                            powerOffSent = true;
                        if (callback)
                            callback(result, message, reply);
                    });
        return;
    }
    if (stopsSent >= MaxPowerOffStops) {
        respondLater(this, callback, AppConstants::CR_Error,
                     tr("The camera did not stop recording, so it was not switched off."));
        return;
    }
    // The status poll needs a moment to see the recording end.
    stopRecording([this, callback, stopsSent](AppConstants::CommandResult, const QString &, const QByteArray &) {
        QTimer::singleShot(PowerOffRetryDelayMs, this, [this, callback, stopsSent] {
            if (connectionState() != CS_Connected) {
                respondLater(this, callback, AppConstants::CR_Error, tr("The camera is not connected."));
                return;
            }
            powerOff(callback, stopsSent + 1);
        });
    });
}

QByteArray GoProHero4Camera::powerOnPacket(const QString &mac)
{
    const QString digits = GoProCameraNewImpl::normalisedMac(mac);
    const QByteArray address = digits.isEmpty() ? QByteArray(6, '\0') : QByteArray::fromHex(digits.toLatin1());
    QByteArray packet(6, char(0xff));
    for (int i = 0; i < 16; ++i)
        packet += address;
    return packet;
}

void GoProHero4Camera::sendPowerOnPacket()
{
    powerOnSocket.writeDatagram(powerOnPacket(impl->apMac), QHostAddress(ip()), quint16(m_powerOnPort));
}

void GoProHero4Camera::populateCameraControls(GenericFieldList *fields)
{
    AbstractCamera::populateCameraControls(fields);
}

QString GoProHero4Camera::getConnectionErrorString()
{
    if (!connectionProblem.isEmpty())
        return connectionProblem;
    return AbstractCamera::getConnectionErrorString() + QLatin1Char(' ')
        + tr("The default Wifi password is '%1' if you have not changed it.").arg(defaultWifiPassword());
}

QVariantMap GoProHero4Camera::currentSettings() const
{
    return statusSettings.toVariantMap();
}

int GoProHero4Camera::cameraModeIndex(int group, int subModeId) const
{
    for (size_t i = 0; i < offeredModes.size(); ++i) {
        if (offeredModes[i].group == group && offeredModes[i].subModeId == subModeId)
            return int(i);
    }
    return -1;
}

// ---- connection

void GoProHero4Camera::connectToCamera()
{
    if (connectionState() != CS_Disconnected)
        return;
    connectionProblem.clear();
    powerOffSent = false;
    registerGoodPoll();
    // A camera that announced its shutdown left the connected state without
    // the disconnect steps; its modes and settings must not be read twice.
    forgetCameraDescription();
    update_connectionState(CS_Connecting);
    sendPowerOnPacket();
    startStatusTimer();
}

void GoProHero4Camera::disconnectFromCamera()
{
    if (connectionState() != CS_Disconnecting)
        update_connectionState(CS_Disconnecting);
    stopStatusTimer();
    emit stopAll();
    if (statusSocket) {
        statusSocket->disconnect(this);
        statusSocket->cancelDownload();
        statusSocket->deleteLater();
        statusSocket = nullptr;
        initStatusSocket();
    }
    forgetCameraDescription();
    forgetMedia();
    if (connectionState() != CS_Disconnected)
        update_connectionState(CS_Disconnected);
}

void GoProHero4Camera::forgetMedia()
{
    // What the card held is unknown once the camera is gone. The manager goes
    // first: it holds the listed items without owning them.
    if (mediaManager)
        mediaManager->clear();
    ++mediaListGeneration;
    mediaItems()->clear();
}

void GoProHero4Camera::forgetCameraDescription()
{
    settingWidgets.clear();
    pageFields.clear();
    pageVisibilityShown = false;
    settingsFields->clear();
    commandMap.clear();
    schemaData = GoProSchemaData();
    cameraModes()->clear();
    offeredModes.clear();
    if (currentCameraModeIndex() != -1)
        update_currentCameraModeIndex(-1);
}

void GoProHero4Camera::initStatusSocket()
{
    if (statusSocket) {
        qWarning() << "The status socket is already initialized";
        return;
    }
    statusSocket = new SocketDownloader(this);
    connect(statusSocket, &SocketDownloader::downloadFinished, this,
            [this](const QByteArray &data, AbstractDownloader::DownloadResult result) {
                const bool complete = result == AbstractDownloader::DownloadResult_Ok
                                      && SocketDownloader::replyProblem(data).isEmpty();
                handleStatusReply(complete ? data : QByteArray(), statusRequest);
            });
}

void GoProHero4Camera::requestStatusUpdate()
{
    if (!statusSocket || statusSocket->isBusy())
        return;
    const bool connecting = connectionState() == CS_Connecting;
    statusRequest = connecting ? StatusRequest::SelfDescription : StatusRequest::Status;
    statusSocket->startDownload(defaultTimeout(), connecting ? selfDescriptionPath : statusPath, ip(),
                                quint16(m_cameraPort), QVariantMap());
}

bool GoProHero4Camera::isCameraDescription(const QJsonDocument &document)
{
    if (!document.isObject())
        return false;
    const QJsonArray modes = document.object().value(QLatin1String("modes")).toArray();
    for (const QJsonValue &mode : modes) {
        if (!mode.toObject().value(QLatin1String("settings")).toArray().isEmpty())
            return true;
    }
    return false;
}

bool GoProHero4Camera::isStatusReply(const QJsonDocument &document)
{
    return document.isObject() && document.object().value(QLatin1String("status")).isObject();
}

void GoProHero4Camera::handleStatusReply(const QByteArray &reply, StatusRequest request)
{
    const std::optional<QJsonDocument> document = GoProReply::json(reply);
    if (!document || (request == StatusRequest::Status && !isStatusReply(*document))) {
        countFailedReply();
        return;
    }
    if (request == StatusRequest::SelfDescription && connectionState() == CS_Connecting
        && !isCameraDescription(*document)) {
        // A definite answer that describes no camera: waiting longer brings no other.
        connectionProblem = tr("The device at %1 does not describe itself as a camera: its description has no "
                               "modes with settings.")
                                .arg(ip());
        disconnectFromCamera();
        return;
    }
    registerGoodPoll();
    if (request == StatusRequest::Status)
        applyStatus(document->object());
    else if (connectionState() == CS_Connecting)
        readSelfDescription(document->object());
}

void GoProHero4Camera::countFailedReply()
{
    if (registerFailedPoll()) {
        const bool lost = connectionState() == CS_Connected && !powerOffSent;
        emit loggerMessage(QStringLiteral("Connection with camera failed after %1 retries.").arg(failedPollCount()),
                           QVariant());
        disconnectFromCamera();
        // Told after the disconnect, so the message outlives the pages that
        // close with the connection.
        if (lost)
            emit showMessageDialog(errorTitle, tr("The connection to the camera \"%1\" was lost.").arg(name()));
    }
}

void GoProHero4Camera::readSelfDescription(const QJsonObject &document)
{
    const bool offersTimeWarp = modelId() == CameraModel::GoPro_Hero_7;
    GoProSelfDescription description = GoProSelfDescription::read(document, offersTimeWarp);
    schemaData = description.schema;
    commandMap = description.commandMap;
    offeredModes = description.offeredModes;

    for (const SettingSectionPtr &section : description.sections) {
        for (const GoProSettingPtr &record : schemaData.sectionSettings.at(section)) {
            switch (record->kind) {
            case WK_Button:
            case WK_Child: addButton(record, section); break;
            case WK_ReadOnly: addReadonly(record, section); break;
            case WK_Select:
            case WK_Slider: addSelect(record, section); break;
            case WK_Toggle: addToggle(record, section); break;
            default: break;
            }
        }
    }
    impl->adoptDescription(description);
    indexPageFields();

    emit cameraOptionsFinished(false);
    for (const ModeEntry &mode : offeredModes)
        cameraModes()->append(new KeyValueItem(mode.name, GoProCameraNewImpl::modeValueText(mode), nullptr));
    if (connectionState() != CS_Connected)
        update_connectionState(CS_Connected);
}

void GoProHero4Camera::applyStatus(const QJsonObject &reply)
{
    applyingStatus = true;
    const GoProStatusOutcome outcome = impl->applyStatus(reply);
    applyingStatus = false;
    if (outcome.shutdownPending && connectionState() != CS_Disconnected)
        update_connectionState(CS_Disconnected);
    if (outcome.recordingState)
        update_recordingState(RecordingState(*outcome.recordingState));
    if (outcome.recordingDuration)
        update_recordingDuration(int(*outcome.recordingDuration));
    if (outcome.remainingPhotos)
        update_remainingPhotos(int(*outcome.remainingPhotos));
    if (outcome.remainingRecordingDuration)
        update_remainingRecordingDuration(int(*outcome.remainingRecordingDuration));
    if (outcome.photosCaptured)
        update_photosCaptured(int(*outcome.photosCaptured));
    if (outcome.videosCaptured)
        update_videosCaptured(*outcome.videosCaptured);
    if (outcome.settings)
        statusSettings = *outcome.settings;
    if (outcome.refreshSelectionLists || selectFieldsPending)
        updateSelectionLists();
    selectFieldsPending = false;
    updateCurrentModeIndex(outcome.modeChanged);
    updateWidgetVisibility();
}

void GoProHero4Camera::updateCurrentModeIndex(bool modeChanged)
{
    if (!modeChanged && currentCameraModeIndex() >= 0)
        return;
    const int index = cameraModeIndex(impl->currentMode.group, impl->currentMode.subModeId);
    if (index >= 0)
        update_currentCameraModeIndex(index);
}

// ---- live stream

QString GoProHero4Camera::livePreviewUrl()
{
    return QStringLiteral("udp://%1:%2?fifo_size=10000").arg(ip()).arg(m_previewPort);
}

AbstractLiveStreamDecoder *GoProHero4Camera::createLiveStreamDecoder()
{
    return new FFMPEGLiveStreamDecoder(nullptr);
}

void GoProHero4Camera::deleteLiveStreamDecoder()
{
    if (AbstractLiveStreamDecoder *decoder = liveStreamDecoder()) {
        decoder->stopDecoding();
        setLiveStreamDecoder(static_cast<AbstractLiveStreamDecoder *>(nullptr));
        delete decoder;
    }
}

void GoProHero4Camera::startLivePreview(const CommandCallback &callback, bool withDecoder)
{
    if (withDecoder && !liveStreamDecoder()) {
        AbstractLiveStreamDecoder *decoder = createLiveStreamDecoder();
        if (auto *ffmpeg = qobject_cast<FFMPEGLiveStreamDecoder *>(decoder))
            ffmpeg->setSourceUrl(livePreviewUrl());
        setLiveStreamDecoder(decoder);
        connect(decoder, &AbstractLiveStreamDecoder::fileProcessingError, this, [this](const QString &) {
            emit showMessageDialog(errorTitle,
                                   tr("Error while starting preview. Eventually the firewall blocks the video data."));
        });
    }
    if (keepAliveTimer.isActive()) {
        respondLater(this, callback, AppConstants::CR_Error, QStringLiteral("Preview is already active"));
        return;
    }
    const quint64 generation = previewGeneration;
    auto send = [this, callback, withDecoder, generation] {
        if (generation != previewGeneration) {
            respondLater(this, callback, AppConstants::CR_Error, QStringLiteral("Preview was stopped"));
            return;
        }
        QString path = impl->serviceUrl(GoProKeys::LiveStreamStart);
        if (path.isEmpty())
            path = streamStartPath;
        sendHttpRequest(path, defaultTimeout(),
                        [this, callback, withDecoder, generation](AppConstants::CommandResult result,
                                                                  const QString &message, const QByteArray &reply) {
                            // A stop after this start has the last word.
                            if (generation == previewGeneration && result == AppConstants::CR_Success) {
                                keepAliveTimer.start();
                                if (withDecoder && liveStreamDecoder())
                                    liveStreamDecoder()->startDecoding();
                            } else if (generation == previewGeneration) {
                                // A refused or unanswered start has no stream to keep
                                // alive or decode.
                                deleteLiveStreamDecoder();
                                update_livePreviewActive(false);
                            }
                            if (callback)
                                callback(result, message, reply);
                        },
                        QVariantMap());
    };
    // Each request has a connection of its own, so a start sent beside a
    // stop could reach the camera first and be undone by it.
    if (previewStopsPending > 0)
        startsAfterStop.append(send);
    else
        send();
    update_livePreviewActive(true);
}

void GoProHero4Camera::stopLivePreview(const CommandCallback &callback)
{
    deleteLiveStreamDecoder();
    keepAliveTimer.stop();
    ++previewGeneration;
    ++previewStopsPending;
    QString path = impl->serviceUrl(GoProKeys::LiveStreamStop);
    if (path.isEmpty())
        path = streamStopPath;
    sendHttpRequest(path, defaultTimeout(),
                    [this, callback](AppConstants::CommandResult result, const QString &message,
                                     const QByteArray &reply) {
                        if (--previewStopsPending == 0) {
                            const QList<std::function<void()>> starts = std::exchange(startsAfterStop, {});
                            for (const std::function<void()> &start : starts)
                                start();
                        }
                        if (callback)
                            callback(result, message, reply);
                    },
                    QVariantMap());
    update_livePreviewActive(false);
}

void GoProHero4Camera::sendPreviewKeepAlivePacket()
{
    keepAliveSocket.writeDatagram(keepAliveDatagram, QHostAddress(ip()), quint16(m_previewPort));
}

// ---- settings page

namespace {

// Every page field and section takes its number from one counter.
int nextWidgetId = 0;

bool isButtonWithoutPayload(const QString &key)
{
    static const QStringList keys = {GoProKeys::DeleteAllFiles, GoProKeys::DeleteFile, GoProKeys::DeleteLastFile,
                                     GoProKeys::UseNewWirelessRemote, GoProKeys::UseCurrentWirelessRemote,
                                     GoProKeys::SetWifiConfigV2, GoProKeys::SdCardCapacity};
    return keys.contains(key);
}

const CommandCallback ignoreReply = [](AppConstants::CommandResult, const QString &, const QByteArray &) {};

} // namespace

void GoProHero4Camera::showSettings()
{
    emit showFieldEditDialog(tr("Camera settings") + QStringLiteral(": ") + name(), settingsFields, false, false,
                             QSize(800, 600), nullptr, nullptr);
}

QString GoProHero4Camera::commandUrl(const QString &key)
{
    return commandMap[key];
}

QString GoProHero4Camera::settingUrl(const SettingOption &option) const
{
    return QStringLiteral("%1/%2").arg(option.path).arg(option.value);
}

void GoProHero4Camera::addField(GenericField *field, const GoProSettingPtr &record, const SettingSectionPtr &section)
{
    field->update_section(section->displayName);
    settingsFields->append(field);
    settingWidgets[record->widgetId] = field;
}

void GoProHero4Camera::addButton(const GoProSettingPtr &record, const SettingSectionPtr &section)
{
    const QString key = record->id;
    // A button would send a bare request; the SD card information is shown
    // from the status and needs none.
    const auto url = commandMap.find(key);
    if (key != GoProKeys::SdCardCapacity && (url == commandMap.end() || url->second.trimmed().isEmpty()))
        return;
    record->widgetId = nextWidgetId++;
    if (key == GoProKeys::SetDateAndTime) {
        auto *field = new DateTimeField(record->displayName, QDateTime::currentDateTime());
        field->set_showNowButton(true);
        field->set_showSetButton(true);
        connect(field, &DateTimeField::dateTimeChanged, this, [this, field, key] { dateTimeEdited(field, key); });
        addField(field, record, section);
        return;
    }
    auto *field = new ButtonField(record->displayName);
    if (!isButtonWithoutPayload(key)) {
        QOrderedVariantMap payload;
        payload.insert(record->displayName, commandUrl(key));
        field->update_payload(payload);
    }
    connect(field, &ButtonField::clicked, this, [this, key] { buttonClicked(key); });
    addField(field, record, section);
}

void GoProHero4Camera::buttonClicked(const QString &key)
{
    if (key == GoProKeys::SdCardCapacity)
        showSdCardInformation();
    else if (key == GoProKeys::DeleteAllFiles)
        confirmDeleteAllFiles();
    else if (key == GoProKeys::DeleteLastFile)
        confirmDeleteLastFile();
    else
        sendCommand(commandUrl(key), ignoreReply);
}

void GoProHero4Camera::confirmDeleteAllFiles()
{
    auto *question = new QuestionObject(tr("Delete all files"),
                                        tr("Do you really want to delete all files on the camera? This cannot be undone."),
                                        this);
    connect(question, &QuestionObject::finished, this, [this, question](QuestionObject::Result result) {
        if (result == QuestionObject::R_Ok)
            sendCommand(commandUrl(GoProKeys::DeleteAllFiles), ignoreReply);
        question->deleteLater();
    });
    emit showQuestionDialog(question);
}

void GoProHero4Camera::confirmDeleteLastFile()
{
    auto *question = new QuestionObject(tr("Delete last file"),
                                        tr("Do you really want to delete the last file on the camera? This cannot be "
                                           "undone."),
                                        this);
    connect(question, &QuestionObject::finished, this, [this, question](QuestionObject::Result result) {
        if (result == QuestionObject::R_Ok)
            sendCommand(commandUrl(GoProKeys::DeleteLastFile), ignoreReply);
        question->deleteLater();
    });
    emit showQuestionDialog(question);
}

void GoProHero4Camera::showSdCardInformation()
{
    const QString text = QStringLiteral("Photos: %1\nVideos: %2\nRemaining photos: %3\nRemaining video time: %4")
                             .arg(impl->lastPhotosCaptured)
                             .arg(impl->lastVideosCaptured)
                             .arg(impl->lastRemainingPhotos)
                             .arg(QString::asprintf("%02d:%02d", impl->remainingMinutes / 60, impl->remainingMinutes % 60));
    emit showMessageDialog(tr("SD card information"), text);
}

QString GoProHero4Camera::dateTimeParameter(const QDateTime &dateTime)
{
    // The camera keeps the year as one byte counted from 2000.
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    if (!date.isValid() || date.year() < 2000 || date.year() > 2255)
        return QString();
    return QString::asprintf("%%%02x%%%02x%%%02x%%%02x%%%02x%%%02x", date.year() - 2000, date.month(), date.day(),
                             time.hour(), time.minute(), time.second());
}

void GoProHero4Camera::dateTimeEdited(DateTimeField *field, const QString &key)
{
    // A picker reports every step; only where the user stops goes to the camera.
    pendingDateTimeField = field;
    pendingDateTimeKey = key;
    dateTimeSettleTimer.start();
}

void GoProHero4Camera::sendPendingDateTime()
{
    dateTimeSettleTimer.stop();
    if (!pendingDateTimeField)
        return;
    const QString parameter = dateTimeParameter(pendingDateTimeField->dateTime());
    pendingDateTimeField = nullptr;
    if (parameter.isEmpty()) {
        emit showMessageDialog(errorTitle, tr("The camera can only be set to a date between the years 2000 and 2255."));
        return;
    }
    sendCommandParameter(commandUrl(pendingDateTimeKey), parameter, ignoreReply);
}

void GoProHero4Camera::addToggle(const GoProSettingPtr &record, const SettingSectionPtr &section)
{
    record->widgetId = nextWidgetId++;
    auto *field = new CheckboxField(record->displayName, false);
    const QString key = record->id;
    const SettingOptionList options = record->allowedOptions();
    QOrderedVariantMap payload;
    if (key == GoProKeys::Locate) {
        payload.insert(record->displayName + QStringLiteral(" on"), commandUrl(key) + QStringLiteral("?p=1"));
        payload.insert(record->displayName + QStringLiteral(" off"), commandUrl(key) + QStringLiteral("?p=0"));
    } else if (options.size() >= 2) {
        payload.insert(record->displayName + QStringLiteral(" on"), settingUrl(*options[0]));
        payload.insert(record->displayName + QStringLiteral(" off"), settingUrl(*options[1]));
    }
    field->update_payload(payload);
    connect(field, &CheckboxField::checkedChanged, this, [this, field, shared = record, key, options](bool checked) {
        if (key == GoProKeys::Locate) {
            // Only the user's change goes to the camera, not the camera's own state.
            if (!field->doNotSend())
                sendCommandParameter(commandUrl(key), checked ? QStringLiteral("1") : QStringLiteral("0"),
                                     revertOnRefusal(shared));
            return;
        }
        if (options.size() < 2)
            return;
        const std::shared_ptr<SettingOption> &chosen = checked ? options[0] : options[1];
        const int current = shared->currentValue(-1);
        if (chosen->value != current)
            sendSettingValue(chosen->path, chosen->value, revertOnRefusal(shared));
    });
    addField(field, record, section);
}

void GoProHero4Camera::addSelect(const GoProSettingPtr &record, const SettingSectionPtr &section)
{
    record->widgetId = nextWidgetId++;
    auto *field = new ComboBoxField(record->displayName);
    connect(field, &ComboBoxField::currentIndexChanged, this, [this, shared = record](int index) {
        // The page shows the camera's own choice after every reply; only
        // another one is looked up and sent.
        const int position = shared->allowedPositionAt(index);
        if (position < 0 || position == shared->currentPosition)
            return;
        const SettingOption &chosen = *shared->options[size_t(position)];
        sendSettingValue(chosen.path, chosen.value, revertOnRefusal(shared));
    });
    addField(field, record, section);
}

void GoProHero4Camera::addReadonly(const GoProSettingPtr &record, const SettingSectionPtr &section)
{
    record->widgetId = nextWidgetId++;
    QString footer;
    if (record->id == GoProKeys::InfoVersion)
        footer = QString::number(double(schemaData.version), 'f', 4);
    else
        footer = QString::number(record->currentValue(-1));
    addField(new HeaderFooterTextField(record->displayName, footer), record, section);
}

void GoProHero4Camera::settingValueChanged(const QString &id, int value)
{
    recordValueChanged(impl->findSetting(id).get(), id, value);
}

void GoProHero4Camera::recordValueChanged(GoProSetting *record, const QString &id, int value)
{
    if (!record)
        return;
    const bool selected = record->selectOption(value);
    if (record->widgetId < 0)
        return;
    PageField *entry = pageFieldOf(record);
    GenericField *field = entry ? entry->field : nullptr;
    if (!entry) {
        const auto found = settingWidgets.find(record->widgetId);
        field = found == settingWidgets.end() ? nullptr : found->second;
    }
    switch (record->kind) {
    case WK_Select:
    case WK_Slider: {
        ComboBoxField *combo = entry ? entry->select : qobject_cast<ComboBoxField *>(field);
        if (combo && selected) {
            // Within a status reply the filters are judged after all its
            // values; the field is built once, then, from what they allow.
            if (applyingStatus)
                selectFieldsPending = true;
            else
                rebuildSelectField(combo, record);
        }
        break;
    }
    case WK_ReadOnly:
        if (id == GoProKeys::BatteryLevel) {
            if (auto *text = qobject_cast<HeaderFooterTextField *>(field))
                text->update_footer(QStringLiteral("%1/3").arg(value));
            update_batteryLevel(float(qMin(value, 3) * 100.0 / 3.0));
        } else if (auto *text = qobject_cast<HeaderFooterTextField *>(field)) {
            text->update_footer(QString::number(value));
        }
        break;
    case WK_Toggle:
        if (auto *checkbox = qobject_cast<CheckboxField *>(field)) {
            int allowed = 0;
            int first = 0;
            for (const int option : record->optionValues) {
                if (!record->isRemoved(option) && allowed++ == 0)
                    first = option;
            }
            if (allowed == 2) {
                checkbox->set_checked(value == first);
            } else if (id == GoProKeys::Locate) {
                impl->locateActive = value == 1;
                checkbox->setDoNotSend(true);
                checkbox->set_checked(impl->locateActive);
                checkbox->setDoNotSend(false);
            }
        }
        break;
    default:
        break;
    }
}

CommandCallback GoProHero4Camera::revertOnRefusal(const GoProSettingPtr &record)
{
    const QPointer<GoProHero4Camera> self(this);
    const std::weak_ptr<GoProSetting> weak = record;
    return [self, weak](AppConstants::CommandResult result, const QString &message, const QByteArray &) {
        if (!self || result == AppConstants::CR_Success)
            return;
        const GoProSettingPtr shared = weak.lock();
        // A reply after a disconnect finds neither the record nor its field.
        if (!shared)
            return;
        self->showCameraValue(shared);
        QString text = tr("The camera refused the change of \"%1\"; it keeps its own value.").arg(shared->displayName);
        if (!message.isEmpty())
            text += QStringLiteral("\n\n") + message;
        emit self->showMessageDialog(self->errorTitle, text);
    };
}

void GoProHero4Camera::showCameraValue(const GoProSettingPtr &record)
{
    const auto found = settingWidgets.find(record->widgetId);
    if (record->widgetId < 0 || found == settingWidgets.end())
        return;
    GenericField *field = found->second;
    if (auto *combo = qobject_cast<ComboBoxField *>(field)) {
        // The handler sends nothing for the current option, so this goes nowhere.
        combo->set_currentIndex(record->allowedIndexOf(record->currentPosition));
    } else if (auto *checkbox = qobject_cast<CheckboxField *>(field)) {
        checkbox->setDoNotSend(true);
        if (record->id == GoProKeys::Locate) {
            checkbox->set_checked(impl->locateActive);
        } else {
            const SettingOptionList allowed = record->allowedOptions();
            if (allowed.size() == 2)
                checkbox->set_checked(record->currentOption() == allowed[0].get());
        }
        checkbox->setDoNotSend(false);
    }
}

GoProHero4Camera::PageField *GoProHero4Camera::pageFieldOf(const GoProSetting *record)
{
    const int index = record->pageIndex;
    if (index < 0 || size_t(index) >= pageFields.size() || pageFields[size_t(index)].record != record)
        return nullptr;
    return &pageFields[size_t(index)];
}

void GoProHero4Camera::rebuildSelectField(ComboBoxField *field, GoProSetting *record)
{
    PageField *entry = pageFieldOf(record);
    if (entry && entry->select == field) {
        rebuildSelectField(field, record, entry->shown);
    } else {
        // A field the page does not list is built from scratch each time.
        ShownOptions unknown;
        rebuildSelectField(field, record, unknown);
    }
}

void GoProHero4Camera::rebuildSelectField(ComboBoxField *field, GoProSetting *record, ShownOptions &shown)
{
    if (shown.built && shown.filterRevision == record->filterRevision) {
        // The rows were built from the same filters: only the choice can differ.
        if (shown.current != record->currentPosition) {
            shown.current = record->currentPosition;
            shown.index = record->allowedIndexOf(record->currentPosition);
        }
        field->set_currentIndex(shown.index);
        return;
    }
    // The allowed options by position, on the stack for any usual count: no
    // list and no reference count per option and rebuild. Only their values
    // are read until the rows change, and those lie in the record.
    QVarLengthArray<int, 32> allowed;
    for (int i = 0; i < record->optionValues.size(); ++i) {
        if (!record->isRemoved(record->optionValues[i]))
            allowed.append(i);
    }
    const int currentIndex = record->allowedIndexOf(record->currentPosition);
    const bool known = shown.built;
    shown.filterRevision = record->filterRevision;
    shown.current = record->currentPosition;
    shown.index = currentIndex;
    shown.built = true;
    KeyValueItemList *rows = field->rows();
    // The values the rows show were written here the last time, so they are
    // compared without visiting every row object.
    bool same = known ? shown.values.size() == allowed.size() : rows->count() == int(allowed.size());
    for (int i = 0; same && i < allowed.size(); ++i) {
        const int value = record->optionValues[allowed[i]];
        same = known ? shown.values[i] == value : rows->at(i)->value().toInt() == value;
    }
    if (!same || !known) {
        shown.values.resize(allowed.size());
        for (int i = 0; i < allowed.size(); ++i)
            shown.values[i] = record->optionValues[allowed[i]];
    }
    // A camera value that a filter does not offer shows no choice rather
    // than the one shown before.
    if (same) {
        field->set_currentIndex(currentIndex);
        return;
    }
    field->set_currentIndex(-1);
    // The rows are rewritten in place and only the difference in number is
    // added or removed: a reply that changes what filters allow would
    // otherwise replace (and allocate) every row of every field it touches.
    const int kept = std::min(rows->count(), int(allowed.size()));
    for (int i = 0; i < kept; ++i) {
        KeyValueItem *item = rows->at(i);
        const SettingOption &option = *record->options[size_t(allowed[i])];
        item->update_label(option.displayName);
        item->update_value(option.value);
    }
    while (rows->count() > kept)
        rows->remove(rows->count() - 1);
    for (int i = kept; i < allowed.size(); ++i) {
        const SettingOption &option = *record->options[size_t(allowed[i])];
        rows->append(new KeyValueItem(option.displayName, option.value, nullptr));
    }
    QOrderedVariantMap payload;
    for (const int position : allowed) {
        const SettingOption &option = *record->options[size_t(position)];
        payload.insert(option.displayName, settingUrl(option));
    }
    if (currentIndex >= 0)
        field->set_currentIndex(currentIndex);
    if (!field->label().startsWith(QLatin1String("streaming"), Qt::CaseInsensitive))
        field->update_payload(payload);
}

void GoProHero4Camera::indexPageFields()
{
    pageFields.clear();
    pageVisibilityShown = false;
    for (const SettingSectionPtr &section : impl->sections) {
        for (const GoProSettingPtr &record : impl->sectionSettings[section]) {
            const auto found = settingWidgets.find(record->widgetId);
            if (found == settingWidgets.end())
                continue;
            ComboBoxField *select = found->second->fieldType() == GenericField::FT_ComboBox
                ? qobject_cast<ComboBoxField *>(found->second)
                : nullptr;
            // A record listed twice finds its last entry; both show its one field.
            record->pageIndex = int(pageFields.size());
            pageFields.push_back(PageField{record.get(), found->second, select, ShownOptions()});
        }
    }
}

void GoProHero4Camera::updateSelectionLists()
{
    for (PageField &entry : pageFields) {
        if (entry.select)
            rebuildSelectField(entry.select, entry.record, entry.shown);
    }
}

void GoProHero4Camera::updateWidgetVisibility()
{
    // Only a record whose availability was judged again can have changed
    // it; a new page, or a refresh of every record, sets every field.
    if (!pageVisibilityShown || impl->everyAvailabilityJudged()) {
        for (const PageField &entry : pageFields)
            entry.field->update_visible(entry.record->available);
        pageVisibilityShown = true;
    } else if (impl->availabilityJudged().size() * 4 > pageFields.size()) {
        // Much of the page was judged: it is walked in its own order, the
        // order its fields lie in memory, rather than in the filters' order.
        for (const PageField &entry : pageFields) {
            if (entry.record->judgedListed)
                entry.field->update_visible(entry.record->available);
        }
    } else {
        for (GoProSetting *record : impl->availabilityJudged()) {
            if (const PageField *entry = pageFieldOf(record))
                entry->field->update_visible(record->available);
        }
    }
    impl->forgetJudgedAvailability();
}

// ---- pairing

QString GoProHero4Camera::wifiSettingsProblem(const QString &name, const QString &password)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._-]{8,32}$"));
    static const QRegularExpression allowedPassword(QStringLiteral("^[A-Za-z0-9._-]{8,63}$"));
    if (!allowed.match(name).hasMatch())
        return tr("The Wifi name must be 8 to 32 characters long and contain only letters, digits, '.', '-' and '_'.");
    if (!allowedPassword.match(password).hasMatch())
        return tr("The Wifi password must be 8 to 63 characters long and contain only letters, digits, '.', '-' and "
                  "'_'.");
    return QString();
}

QString GoProHero4Camera::pairingUrl(const QString &step, const QString &pin) const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(ip());
    if (m_pairingPort != 443)
        url.setPort(m_pairingPort);
    url.setPath(QStringLiteral("/gpPair"));
    url.setQuery(QStringLiteral("c=%1&pin=%2&mode=0").arg(step, encoded(pin)), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

void GoProHero4Camera::startPairing()
{
    auto *fields = new GenericFieldList(this);
    auto *pin = new TextInputField(tr("PIN"), QString());
    auto *changeWifi = new CheckboxField(tr("Change Wifi settings"), false);
    auto *wifiName = new TextInputField(tr("Wifi name"), QString());
    auto *wifiPassword = new TextInputField(tr("Wifi password"), QString());
    wifiName->update_enabled(false);
    wifiPassword->update_enabled(false);
    wifiPassword->set_isPassword(true);
    auto *button = new ButtonField(tr("Start pairing"));
    for (GenericField *field : std::initializer_list<GenericField *>{
             pin, changeWifi, wifiName, wifiPassword,
             new InfoTextField(tr("The PIN is shown on the GoPro camera in pairing mode. The Wifi name and password "
                                  "must be at least 8 characters long, and should not contain special characters or "
                                  "spaces.")),
             button})
        fields->append(field);

    connect(changeWifi, &CheckboxField::checkedChanged, wifiName, &GenericField::update_enabled);
    connect(changeWifi, &CheckboxField::checkedChanged, wifiPassword, &GenericField::update_enabled);
    connect(button, &ButtonField::clicked, this, [=] {
        startPairingInternal(fields, pin->text(), changeWifi->checked(), wifiName->text(), wifiPassword->text());
    });
    auto close = [fields] {
        emit fields->editingFinished();
        fields->deleteLater();
    };
    connect(fields, &GenericFieldList::save, this, close);
    connect(fields, &GenericFieldList::cancel, this, close);
    emit showFieldEditDialog(tr("Pair camera") + QStringLiteral(": ") + name(), fields, false, true, QSize(-1, -1),
                             nullptr, nullptr);
}

void GoProHero4Camera::startPairingInternal(GenericFieldList *fields, const QString &pin, bool changeWifi,
                                            const QString &wifiName, const QString &wifiPassword)
{
    if (changeWifi) {
        const QString problem = wifiSettingsProblem(wifiName, wifiPassword);
        if (!problem.isEmpty()) {
            emit showMessageDialog(errorTitle, problem);
            return;
        }
    }
    auto *progress = new ProgressObject(tr("Pairing..."),
                                        tr("Pairing with the camera... The camera has to be connected with this device "
                                           "over Wifi."),
                                        this);
    connect(progress, &ProgressObject::finished, progress, &QObject::deleteLater);
    connect(progress, &ProgressObject::cancel, this, &AbstractCamera::stopAll);
    emit showProgressDialog(progress);

    const QString newName = changeWifi ? wifiName : QString();
    const QPointer<GenericFieldList> form(fields);
    sendPairingStep(QStringLiteral("start"), pin, fields, progress, true,
                    [=](PairingStepResult result, const QString &password, const QString &message) {
                        if (result != PairingStepResult::Ok) {
                            endDialogPairing(progress, result, message);
                            return;
                        }
                        authorise(password, [=] {
                            if (progress->isCanceled() || !form) {
                                emit progress->finished();
                                return;
                            }
                            finishPairingInternal(progress, form, pin, newName, wifiPassword);
                        });
                    });
}

void GoProHero4Camera::finishPairingInternal(ProgressObject *progress, GenericFieldList *fields, const QString &pin,
                                             const QString &wifiName, const QString &wifiPassword)
{
    sendPairingStep(QStringLiteral("finish"), pin, fields, progress, false,
                    [=](PairingStepResult result, const QString &, const QString &message) {
                        if (result != PairingStepResult::Ok) {
                            endDialogPairing(progress, result, message);
                            return;
                        }
                        if (wifiName.isEmpty()) {
                            emit showMessageDialog(tr("Success"), tr("Finished pairing."));
                            emit progress->finished();
                            emit fields->save();
                            return;
                        }
                        changeWifiSettings(progress, fields, wifiName, wifiPassword);
                    });
}

void GoProHero4Camera::changeWifiSettings(ProgressObject *progress, GenericFieldList *fields, const QString &wifiName,
                                          const QString &wifiPassword)
{
    const QPointer<GenericFieldList> form(fields);
    sendHttpRequest(QStringLiteral("/gp/gpControl/command/wireless/ap/ssid?ssid=%1&pw=%2")
                        .arg(encoded(wifiName), encoded(wifiPassword)),
                    5000,
                    [=](AppConstants::CommandResult result, const QString &, const QByteArray &) {
                        if (progress->isCanceled()) {
                            emit progress->finished();
                            return;
                        }
                        if (result == AppConstants::CR_Success)
                            emit showMessageDialog(tr("Success"), tr("Finished pairing. Do not forget to re-connect "
                                                                     "the camera to the new Wifi network."));
                        else
                            emit showMessageDialog(errorTitle, tr("The camera is paired, but it did not take the new "
                                                                  "Wifi settings. Its Wifi is unchanged."));
                        emit progress->finished();
                        if (form)
                            emit form->save();
                    },
                    QVariantMap());
}

void GoProHero4Camera::endDialogPairing(ProgressObject *progress, PairingStepResult result, const QString &message)
{
    if (result == PairingStepResult::Error)
        emit showMessageDialog(errorTitle, failureText(pairingErrorMessage, message));
    emit progress->finished();
}

void GoProHero4Camera::pairCameraInternal(const PairingCallback &callback, bool withProgress, ProgressObject *progress,
                                          const QVariantMap &parameters)
{
    Q_UNUSED(withProgress)
    const QString pin = parameters.value(QStringLiteral("pin")).toString();
    const QPointer<ProgressObject> guard(progress);
    auto end = [guard, callback](AppConstants::CommandResult result, const QString &message) {
        if (guard)
            emit guard->finished();
        if (callback)
            callback(result, message);
    };
    if (progress)
        connect(progress, &ProgressObject::cancel, this, &AbstractCamera::stopAll);
    auto canceled = [guard] { return guard && guard->isCanceled(); };
    // Only a pairing the user watches may take a changed certificate.
    sendPairingStep(QStringLiteral("start"), pin, this, progress, withProgress,
                    [=](PairingStepResult result, const QString &password, const QString &message) {
                        if (result != PairingStepResult::Ok) {
                            end(AppConstants::CR_Error, result == PairingStepResult::Canceled ? pairingCanceledText()
                                                                                              : message);
                            return;
                        }
                        authorise(password, [=] {
                            if (canceled()) {
                                end(AppConstants::CR_Error, pairingCanceledText());
                                return;
                            }
                            finishPairingWithCallback(end, guard, pin);
                        });
                    });
}

void GoProHero4Camera::finishPairingWithCallback(const PairingCallback &callback, ProgressObject *progress,
                                                 const QString &pin)
{
    sendPairingStep(QStringLiteral("finish"), pin, this, progress, false,
                    [=](PairingStepResult result, const QString &, const QString &message) {
                        if (result == PairingStepResult::Canceled)
                            callback(AppConstants::CR_Error, pairingCanceledText());
                        else
                            callback(result == PairingStepResult::Ok ? AppConstants::CR_Success : AppConstants::CR_Error,
                                     message);
                    });
}

QString GoProHero4Camera::pairingCanceledText()
{
    return pairingCanceledMessage();
}

QNetworkRequest GoProHero4Camera::pairingRequest(const QString &step, const QString &pin) const
{
    QNetworkRequest request(QUrl(pairingUrl(step, pin), QUrl::StrictMode));
    // The PIN, the password in the answer and the certificate that is kept
    // all belong to the camera's own address: a redirect elsewhere is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

QString GoProHero4Camera::fingerprint(const QByteArray &digest)
{
    return QString::fromLatin1(digest.toHex(':').toUpper());
}

void GoProHero4Camera::sendPairingStep(const QString &step, const QString &pin, QObject *owner, ProgressObject *progress,
                                       bool mayReplaceCertificate, const PairingStepHandler &handler)
{
    auto *downloader = new HttpDownloader(owner);
    prepareCameraDownloader(downloader);
    downloader->set_timeout(5000);
    if (progress)
        connect(progress, &ProgressObject::cancel, downloader, &HttpDownloader::cancelDownload);
    const bool isStart = step == QLatin1String("start");
    const QPointer<QObject> guardedOwner(owner);
    const QPointer<ProgressObject> guardedProgress(progress);
    connect(downloader, &AbstractDownloader::downloadFinished, this,
            [=](QIODevice *device, AbstractDownloader::DownloadResult result, const QString &message) {
                downloader->deleteLater();
                if (result == AbstractDownloader::DownloadResult_Canceled || (progress && progress->isCanceled())) {
                    handler(PairingStepResult::Canceled, QString(), message);
                    return;
                }
                if (result != AbstractDownloader::DownloadResult_Ok) {
                    const QByteArray presented = downloader->peerCertificateDigest();
                    const bool certificateChanged = !certificateDigest().isEmpty() && !presented.isEmpty()
                                                    && presented != certificateDigest();
                    if (certificateChanged && mayReplaceCertificate && guardedOwner) {
                        askToReplaceCertificate(presented, [=](bool replace) {
                            if (!replace || !guardedOwner || (guardedProgress && guardedProgress->isCanceled())) {
                                handler(replace ? PairingStepResult::Canceled : PairingStepResult::Error, QString(),
                                        tr("The camera's new certificate was not accepted."));
                                return;
                            }
                            sendPairingStep(step, pin, guardedOwner, guardedProgress, false, handler);
                        });
                        return;
                    }
                    handler(PairingStepResult::Error, QString(),
                            message.isEmpty() ? tr("The camera did not answer the pairing request.") : message);
                    return;
                }
                if (!isStart)
                    rememberCameraCertificate(downloader);
                if (!isStart) {
                    handler(PairingStepResult::Ok, QString(), message);
                    return;
                }
                device->seek(0);
                const std::optional<QJsonDocument> document = GoProReply::json(device->readAll());
                const QJsonObject reply = document ? document->object() : QJsonObject();
                if (!reply.contains(QLatin1String("password"))) {
                    handler(PairingStepResult::Error, QString(),
                            tr("The camera's answer to the pairing request holds no password."));
                    return;
                }
                handler(PairingStepResult::Ok, reply.value(QLatin1String("password")).toString(), message);
            });
    downloader->downloadRequest(pairingRequest(step, pin));
}

void GoProHero4Camera::askToReplaceCertificate(const QByteArray &presented, const std::function<void(bool)> &answer)
{
    auto *question = new QuestionObject(
        tr("Camera certificate changed"),
        tr("The camera presents another certificate than when it was paired, as it does after a reset. Pair it with "
           "the new certificate?\n\nStored: %1\nNew: %2")
            .arg(fingerprint(certificateDigest()), fingerprint(presented)),
        this);
    question->update_questionType(QuestionObject::QT_YesNo);
    connect(question, &QuestionObject::finished, this, [this, question, presented, answer](QuestionObject::Result result) {
        question->deleteLater();
        const bool replace = result == QuestionObject::R_Ok;
        if (replace) {
            setCertificateDigest(presented);
            if (!isTemporaryCamera() && CameraListModel::instance()->containsCamera(this)) {
                if (DatabaseManager *database = DatabaseManager::instance())
                    database->saveStorageItem(this);
            }
        }
        answer(replace);
    });
    emit showQuestionDialog(question);
}

void GoProHero4Camera::authorise(const QString &password, const std::function<void()> &next)
{
    QVariantMap headers;
    headers.insert(QStringLiteral("Authentication"), QStringLiteral("Digest: ") + password);
    // Whatever the camera answers, the pairing goes on with its finish step.
    sendHttpRequest(selfDescriptionPath, 5000,
                    [next](AppConstants::CommandResult, const QString &, const QByteArray &) { next(); }, headers);
}

// ---- media

AbstractMediaManager *GoProHero4Camera::createMediaManager()
{
    auto *manager = new GoProMediaManager(this, this);
    manager->update_cameraPort(m_mediaPort);
    if (modelId() == CameraModel::GoPro_Hero_6)
        manager->setCheckRemoteFiles(true);
    return manager;
}

AbstractMediaManager *GoProHero4Camera::ensureMediaManager()
{
    if (!mediaManager)
        mediaManager = createMediaManager();
    return mediaManager;
}

void GoProHero4Camera::refreshMediaItems(const CommandCallback &callback, bool loadThumbnails)
{
    ensureMediaManager()->clear();
    mediaItems()->clear();
    // A refresh started after this one supersedes it: only the newest reply
    // fills the list, so two quick refreshes never list the card twice.
    const quint64 refresh = ++mediaListGeneration;
    sendHttpRequest(QStringLiteral("/gp/gpMediaList"), MediaListTimeoutMs,
                    [this, refresh, callback, loadThumbnails](AppConstants::CommandResult transfer, const QString &,
                                                                const QByteArray &reply) {
                        // An error page or a cut reply may still read as a list.
                        if (refresh != mediaListGeneration || transfer != AppConstants::CR_Success) {
                            if (callback)
                                callback(AppConstants::CR_Error, QString(), reply);
                            return;
                        }
                        ensureMediaManager()->parseListReply(reply, callback, loadThumbnails);
                    },
                    QVariantMap());
}

void GoProHero4Camera::deleteMediaItem(MediaItem *item, const CommandCallback &callback)
{
    auto *file = qobject_cast<AbstractFileDirMediaItem *>(item);
    if (!file) {
        respondLater(this, callback, AppConstants::CR_Error, tr("The item is not a file on the camera."));
        return;
    }
    // The item may be gone when the camera answers (a refresh cleared the
    // list, the queue entry holding it was removed): keep what is needed.
    const uint key = file->hashKey();
    QPointer<AbstractFileDirMediaItem> guarded = file;
    deleteMediaFile(file->directory(), file->filename(),
                    [this, key, guarded, callback](AppConstants::CommandResult result, const QString &message,
                                                   const QByteArray &reply) {
                        if (result == AppConstants::CR_Success) {
                            ensureMediaManager()->removeMediaItem(key);
                            removeListedMediaItem(key, guarded.data());
                        }
                        if (callback)
                            callback(result, message, reply);
                    });
}

// The listed item itself, or the first listed one with the key.
void GoProHero4Camera::removeListedMediaItem(uint key, MediaItem *item)
{
    if (item && mediaItems()->contains(item)) {
        mediaItems()->remove(item);
        return;
    }
    const QList<MediaItem *> &listed = mediaItems()->items();
    for (int row = 0; row < listed.size(); ++row) {
        if (listed.at(row)->hashKey() == key) {
            mediaItems()->remove(row);
            return;
        }
    }
}

void GoProHero4Camera::deleteMediaFile(const QString &directory, const QString &filename,
                                       const CommandCallback &callback)
{
    // Names from the camera's media list are outside input: each travels as
    // one encoded value, so neither can reach another folder or command.
    auto usable = [](const QString &name) {
        return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
    };
    if (!usable(directory) || !usable(filename)) {
        respondLater(this, callback, AppConstants::CR_Error, tr("The file name is not valid."));
        return;
    }
    sendHttpRequest(QStringLiteral("/gp/gpControl/command/storage/delete?p=%1/%2")
                        .arg(encoded(directory), encoded(filename)),
                    defaultTimeout(), callback, QVariantMap());
}

void GoProHero4Camera::startMediaDownload(MediaDownloadItem *item)
{
    ensureMediaManager()->startMediaDownload(item);
}

QString GoProHero4Camera::defaultWifiPassword()
{
    return GlobalSettings::instance()->goproDefaultWifiPassword();
}
