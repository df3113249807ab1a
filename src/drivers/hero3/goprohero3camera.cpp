/*
 * Drives a camera by HTTP requests whose replies arrive as callbacks, with the connection state
 * deciding whether a late reply still counts. Connecting runs in a fixed order: power-on, password
 * record, Wifi module record, and then the status timer starts. Each poll is a chain of requests
 * on one shared downloader, and pendingStatusRequest tells which record the next reply holds;
 * commands and media lists get a downloader of their own for each request. Every way a connection
 * ends here goes through disconnectFromCamera, which stops the timer, cancels the poll and
 * outdates a media list still under way.
 */
#include "drivers/hero3/goprohero3camera.h"

#include "camera/httpdownloader.h"
#include "drivers/hero3/hero3records.h"
#include "drivers/hero3/hero3settingsform.h"
#include "livepreview/ffmpeglivestreamdecoder.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/cameradeleterules.h"
#include "media/gopromediamanager.h"
#include "media/mediadownloaditem.h"
#include "media/mediaitem.h"
#include "media/mediaitemmodel.h"
#include "qmlmodels/keyvalueitem.h"
#include "settings/globalsettings.h"
#include "texts/translator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

namespace {

// For commands whose outcome changes nothing: the power-on of a connect is sent with this, and the
// password request decides whether the connect goes on.
void ignoreReply(AppConstants::CommandResult, const QString&, const QByteArray&)
{
}

} // namespace

GoProHero3Camera::GoProHero3Camera(const QString& name, CameraModel::ModelId modelId, QObject* parent)
    : AbstractIPCamera(name, modelId, parent)
{
    update_requiresPairing(false);
    update_ip(QStringLiteral("10.5.5.9"));
    update_updateInterval(500);
    update_hasLivePreview(true);
    update_hasMediaBrowser(true);
    update_hasPowerOff(true);
    update_defaultTimeout(2000);

    // The position in this list is also the number sent to the camera: setCameraMode sends the
    // index itself, and applyCameraStatus uses the reported mode as an index. Video, Photo and
    // Burst must therefore stay at 0, 1 and 2.
    cameraModes()->append(new KeyValueItem(QStringLiteral("Video"), 0));
    cameraModes()->append(new KeyValueItem(QStringLiteral("Photo"), 1));
    cameraModes()->append(new KeyValueItem(QStringLiteral("Burst"), 2));
    update_currentCameraModeIndex(0);

    m_settingsForm = new Hero3SettingsForm(this);

    mediaManager = new GoProMediaManager(this, this);
    mediaManager->update_cameraPort(m_cameraPort);
    // The media manager lists and deletes files through these two functions, so its requests get
    // the addresses, password and reply limits built here. Both capture this, so the manager must
    // not call them after the camera is gone.
    AbstractMediaManager::CameraFileAccess access;
    access.readList = [this](const CommandCallback& callback) { readMediaList(callback); };
    access.deleteFile = [this](const QString& directory, const QString& filename, const CommandCallback& callback) {
        deleteMediaFile(directory, filename, callback);
    };
    mediaManager->setFileAccess(access);

    statusDownloader = new HttpDownloader(this, HttpDownloader::sharedNetworkAccessManager(nullptr));
    // This limit covers the status poll only; the other requests get theirs from replyLimitOf in
    // sendHttpRequest.
    statusDownloader->setMaxMemoryReplySize(MaxRecordReplyBytes);
    connect(statusDownloader, &AbstractDownloader::downloadFinished, this, &GoProHero3Camera::handleReply);
}

GoProHero3Camera::~GoProHero3Camera()
{
    deleteLiveStreamDecoder();
    if (statusDownloader) {
        // Disconnected before the cancel, because a finish signal raised by the cancel would
        // otherwise run handleReply on an object being destroyed.
        statusDownloader->disconnect(this);
        statusDownloader->cancelDownload();
    }
    m_settingsForm->clear();
}

QList<CameraModel::ModelId> GoProHero3Camera::modelIds()
{
    return {CameraModel::GoPro_Hero_2, CameraModel::GoPro_Hero_3};
}

namespace {

void registerHero3Driver()
{
    AbstractCamera::registerDriver<GoProHero3Camera>(GoProHero3Camera::modelIds());
}

} // namespace

// Qt runs this while the application object is constructed, so the driver is registered before
// code that follows it looks for one.
Q_COREAPP_STARTUP_FUNCTION(registerHero3Driver)

bool GoProHero3Camera::update_cameraPort(int cameraPort)
{
    // An equal port returns false and sends no signal. On a change the manager gets the port
    // before the signal goes out, so a listener finds both in agreement.
    if (m_cameraPort == cameraPort)
        return false;
    m_cameraPort = cameraPort;
    if (mediaManager)
        mediaManager->update_cameraPort(cameraPort);
    emit cameraPortChanged(m_cameraPort);
    return true;
}

// Request building. The password goes into every query percent-encoded, so
// no character of it can end the value and start another parameter.

QString GoProHero3Camera::baseUrl(bool withPort) const
{
    if (withPort)
        return QStringLiteral("http://%1:%2").arg(ip()).arg(m_cameraPort);
    if (m_commandPort != 80)
        return QStringLiteral("http://%1:%2").arg(ip()).arg(m_commandPort);
    return QStringLiteral("http://%1").arg(ip());
}

QString GoProHero3Camera::encodedPassword() const
{
    // Percent-encoding yields plain ASCII, so the Latin-1 conversion loses nothing. A password
    // "a&b" becomes "a%26b".
    return QString::fromLatin1(QUrl::toPercentEncoding(cameraPassword));
}

// The doubled percent sign gives a literal one, followed by at least two hex digits: 200 becomes
// "%c8". The value must lie in 0 to 255; 256 would give "%100", which reads as the byte 0x10
// followed by the character 0.
QString GoProHero3Camera::parameterText(int value)
{
    return QString::asprintf("%%%02x", unsigned(value));
}

void GoProHero3Camera::sendPathCommand(bool withPort, const QString& path, const QString& parameterText,
                                       const CommandCallback& callback)
{
    sendHttpRequest(baseUrl(withPort) + path + QStringLiteral("?t=") + encodedPassword() + QStringLiteral("&p=")
                        + parameterText,
                    defaultTimeout(), callback, QVariantMap());
}

void GoProHero3Camera::sendParameterCommand(bool withPort, const QString& path, int value,
                                            const CommandCallback& callback)
{
    sendPathCommand(withPort, path, parameterText(value), callback);
}

// The command brings its own path and query, starting with a slash, and marks the place of the
// password: "/camera/CM?t={t}&p=%01". The password is filled in encoded form, and each occurrence
// of the mark is replaced.
void GoProHero3Camera::sendPlaceholderCommand(bool withPort, const QString& command, const CommandCallback& callback)
{
    QString filled = command;
    filled.replace(QStringLiteral("{t}"), encodedPassword());
    sendHttpRequest(baseUrl(withPort) + filled, defaultTimeout(), callback, QVariantMap());
}

// The reply comes to handleReply, not to a callback, and carries no note of what was asked. The
// caller must have set pendingStatusRequest to match the path, and no other status request may be
// running.
void GoProHero3Camera::sendStatusRequest(bool withPort, const QString& path)
{
    statusDownloader->download(baseUrl(withPort) + path + QStringLiteral("?t=") + encodedPassword(), false, nullptr,
                               QByteArray(), QNetworkAccessManager::GetOperation);
}

QString GoProHero3Camera::redactedPassword(const QString& text)
{
    return AbstractDownloader::withoutSecrets(text);
}

// Transport

qint64 GoProHero3Camera::replyLimitOf(const QString& target)
{
    if (target.contains(QLatin1String("/gp/gpMediaList")))
        return MaxMediaListBytes;
    // The probe for a newer camera reads its self-description.
    if (target.endsWith(QLatin1String("/gp/gpControl")))
        return MaxSelfDescriptionBytes;
    return MaxRecordReplyBytes;
}

// Each call makes its own downloader, so a command neither waits for the status poll nor disturbs
// it, and several commands may run at once. Their replies can then arrive in another order than
// they were sent.
void GoProHero3Camera::sendHttpRequest(const QString& target, int timeoutMs, const CommandCallback& callback,
                                       const QVariantMap&)
{
    auto* downloader = new HttpDownloader(this, HttpDownloader::sharedNetworkAccessManager(nullptr));
    downloader->set_timeout(timeoutMs);
    downloader->setMaxMemoryReplySize(replyLimitOf(target));
    // Passing this as the context object makes Qt drop the connection when the camera is
    // destroyed, so the lambda does not run on a dead object.
    connect(downloader, &AbstractDownloader::downloadFinished, this,
            [this, downloader, callback](QIODevice* device, AbstractDownloader::DownloadResult result,
                                         const QString& errorMessage) {
                QByteArray bytes;
                if (device) {
                    // The position may stand at the end of the data just written; without the
                    // rewind the read could come back empty.
                    device->seek(0);
                    bytes = device->readAll();
                    device->close();
                    device->deleteLater();
                }
                // Deleted later because this code runs inside the downloader's own signal. That
                // also keeps it alive for the failure query that follows.
                downloader->deleteLater();
                // Stored before the callback runs, since failConnectRequest reads it from inside
                // the callback. The next request to finish overwrites it, so it must not be read
                // at a later time.
                lastTransferFailure = downloader->failure();
                if (callback)
                    callback(result == AbstractDownloader::DownloadResult_Ok ? AppConstants::CR_Success
                                                                            : AppConstants::CR_Error,
                             redactedPassword(errorMessage), bytes);
            });
    downloader->downloadRequest(QNetworkRequest(QUrl(target, QUrl::TolerantMode)), nullptr, QByteArray(),
                                QNetworkAccessManager::GetOperation);
}

// Camera operations

void GoProHero3Camera::sendCommand(const QString& command, const CommandCallback& callback)
{
    sendPlaceholderCommand(false, command, callback);
}

void GoProHero3Camera::setCameraMode(int index, const CommandCallback& callback)
{
    // With three modes the range is 0 to 2. This also turns away -1, the index
    // disconnectFromCamera sets when no mode is current.
    if (index < 0 || index >= cameraModes()->count()) {
        const QString message = QStringLiteral("Illegal camera mode index: %1").arg(index);
        qDebug() << message;
        respondLater(callback, AppConstants::CR_Error, message);
        return;
    }
    sendParameterCommand(false, QStringLiteral("/camera/CM"), index, callback);
}

// Starting and stopping share one path and differ in the value, 1 or 0. The recording state is not
// touched here; applyCameraStatus sets it from what the camera reports.
void GoProHero3Camera::startRecording(const CommandCallback& callback)
{
    sendParameterCommand(false, QStringLiteral("/bacpac/SH"), 1, callback);
}

void GoProHero3Camera::stopRecording(const CommandCallback& callback)
{
    sendParameterCommand(false, QStringLiteral("/bacpac/SH"), 0, callback);
}

void GoProHero3Camera::tagMoment(const CommandCallback& callback)
{
    // A camera without a model entry is named by its own name instead.
    const QString modelName = model() ? model()->name() : name();
    respondLater(callback, AppConstants::CR_Error, tr("%1 camera does not support tagging").arg(modelName));
}

void GoProHero3Camera::powerOffCamera(const CommandCallback& callback)
{
    // Sent on a downloader of its own, whereas the disconnect below cancels the status downloader.
    // The disconnect does not wait for the reply: the camera counts as disconnected even if the
    // command fails, and the callback still gets the result.
    sendParameterCommand(false, QStringLiteral("/bacpac/PW"), 0, callback);
    disconnectFromCamera();
}

// The decoder is made without a parent; deleteLiveStreamDecoder is the place that stops and
// deletes it.
AbstractLiveStreamDecoder* GoProHero3Camera::createLiveStreamDecoder()
{
    return new FFMPEGLiveStreamDecoder(nullptr);
}

// The decoder is prepared first but starts only once the camera has accepted the preview command.
// A decoder that already exists is used again, which keeps its signals from being connected twice.
void GoProHero3Camera::startLivePreview(const CommandCallback& callback, bool withDecoder)
{
    if (withDecoder && !liveStreamDecoder()) {
        AbstractLiveStreamDecoder* decoder = createLiveStreamDecoder();
        if (auto* ffmpeg = qobject_cast<FFMPEGLiveStreamDecoder*>(decoder))
            ffmpeg->setSourceUrl(livePreviewUrl());
        setLiveStreamDecoder(decoder);
        connect(decoder, &AbstractLiveStreamDecoder::fileProcessingError, this, [this](const QString&) {
            emit showMessageDialog(tr("Error"),
                                   tr("Error while starting preview. Eventually the firewall blocks the video data."));
        });
        // The camera's playlist named another host: that is no firewall's
        // doing, and the user is told what was refused.
        connect(decoder, &AbstractLiveStreamDecoder::sourceRefused, this, [this](const QString& message) {
            emit showMessageDialog(tr("Error"), tr("The live preview was stopped. %1").arg(message));
        });
    }
    // Set before the request goes out, so that a stop made while the reply is awaited can clear
    // it. The reply then finds the preview inactive and starts no decoding.
    update_livePreviewActive(true);
    sendParameterCommand(false, QStringLiteral("/camera/PV"), 2,
                         [this, callback, withDecoder](AppConstants::CommandResult result, const QString& message,
                                                       const QByteArray& reply) {
                             if (result != AppConstants::CR_Success) {
                                 // A refused or unanswered start has no stream to decode.
                                 deleteLiveStreamDecoder();
                                 update_livePreviewActive(false);
                             }
                             // Asked for again rather than captured, because a stop, a disconnect
                             // or the failure branch above may have deleted the decoder in the
                             // meantime.
                             AbstractLiveStreamDecoder* decoder = liveStreamDecoder();
                             if (result == AppConstants::CR_Success && withDecoder && decoder && livePreviewActive()
                                 && decoder->decodingState() != AbstractLiveStreamDecoder::DS_Decoding)
                                 decoder->startDecoding();
                             if (callback)
                                 callback(result, message, reply);
                         });
}

void GoProHero3Camera::deleteLiveStreamDecoder()
{
    if (AbstractLiveStreamDecoder* decoder = liveStreamDecoder()) {
        decoder->stopDecoding();
        // The shared pointer is cleared before the delete, so code that reads liveStreamDecoder()
        // in between finds null and not a dying object.
        setLiveStreamDecoder(nullptr);
        delete decoder;
    }
}

void GoProHero3Camera::stopLivePreview(const CommandCallback& callback)
{
    // The local side ends first and does not depend on the command's result, so the preview is
    // over here even if the camera does not answer.
    deleteLiveStreamDecoder();
    update_livePreviewActive(false);
    sendParameterCommand(false, QStringLiteral("/camera/PV"), 0, callback);
}

void GoProHero3Camera::refreshMediaItems(const CommandCallback& callback, bool loadThumbnails)
{
    // The list shown stays until the new one has been read: a refresh that
    // fails keeps it.
    const quint64 refresh = ++mediaListGeneration;
    QPointer<GoProHero3Camera> self = this;
    readMediaList([self, refresh, callback, loadThumbnails](AppConstants::CommandResult transfer,
                                                            const QString& problem, const QByteArray& reply) {
        // An error page or a cut reply may still read as a list.
        if (!self || refresh != self->mediaListGeneration || transfer != AppConstants::CR_Success) {
            // A superseded refresh may have been transferred without any problem to report, so it
            // gets a text of its own. For example, refresh 5 is running when a disconnect raises
            // the count to 6; its list is dropped and its caller is told that it was superseded.
            const bool superseded = self && refresh != self->mediaListGeneration;
            if (callback)
                callback(AppConstants::CR_Error, superseded ? supersededListText() : problem, reply);
            return;
        }
        self->mediaManager->parseListReply(reply, callback, loadThumbnails);
    });
}

// Goes to the camera port and carries no password. It has its own, longer wait of 20 seconds in
// place of the 2-second default used for commands.
void GoProHero3Camera::readMediaList(const CommandCallback& callback)
{
    sendHttpRequest(baseUrl(true) + QStringLiteral("/gp/gpMediaList"), MediaListTimeoutMs, callback, QVariantMap());
}

// The length counts UTF-8 bytes before escaping, not characters: "ä" counts as two and is sent as
// "%C3%A4". The path "100GOPRO/GOPR0001.JPG" has 21 bytes, hex 15, and gives
// "%15100GOPRO/GOPR0001.JPG"; the slash stays unescaped. Exactly 255 bytes still fit.
QString GoProHero3Camera::deleteParameter(const QString& path)
{
    const QByteArray bytes = path.toUtf8();
    if (bytes.isEmpty() || bytes.size() > MaxDeletePathBytes)
        return QString();
    // The camera reads the path as bytes after its length byte; escaping
    // them keeps a file name from adding parameters of its own.
    return parameterText(bytes.size()) + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

// The delete rules confirm the file before its delete is sent.
void GoProHero3Camera::deleteMediaItem(MediaItem* item, const CommandCallback& callback)
{
    mediaManager->deleteFromCamera(item, callback);
}

void GoProHero3Camera::deleteMediaItems(const QList<MediaItem*>& items, std::shared_ptr<bool> canceled,
                                        const MediaDeleteCallback& done)
{
    mediaManager->deleteRules()->deleteChosen(items, {}, std::move(canceled), done);
}

// The media manager calls this through the access set up in the constructor, after deleteMediaItem
// or deleteMediaItems has handed it the choice. An unusable path is reported through the callback
// and nothing is sent, as the camera could not be told its length.
void GoProHero3Camera::deleteMediaFile(const QString& directory, const QString& filename,
                                       const CommandCallback& callback)
{
    const QString parameter = deleteParameter(directory + QLatin1Char('/') + filename);
    if (parameter.isEmpty()) {
        respondLater(callback, AppConstants::CR_Error, tr("The file's path is too long for the camera."));
        return;
    }
    sendPathCommand(false, QStringLiteral("/camera/DF"), parameter, callback);
}

void GoProHero3Camera::startMediaDownload(MediaDownloadItem* item)
{
    mediaManager->startMediaDownload(item);
}

// The password named here is the default from the program's settings, not the one read from this
// camera.
QString GoProHero3Camera::getConnectionErrorString()
{
    return withConnectFailure(AbstractCamera::getConnectionErrorString() + QLatin1Char(' ')
                              + tr("The default Wifi password is '%1' if you have not changed it.")
                                    .arg(GlobalSettings::instance()->goproDefaultWifiPassword()));
}

QString GoProHero3Camera::livePreviewUrl()
{
    // startLivePreview reads this address when it creates a decoder, so a changed port takes
    // effect with the next decoder.
    return QStringLiteral("http://%1:%2/live/amba.m3u8").arg(ip()).arg(m_cameraPort);
}

// Nothing to do for this camera: the constructor declares that it needs no pairing.
void GoProHero3Camera::pairCameraInternal(const PairingCallback&, bool, ProgressObject*, const QVariantMap&)
{
}

// Connect and disconnect

void GoProHero3Camera::connectToCamera()
{
    if (connectionState() == CS_Connecting) {
        qDebug() << "Already connecting";
        return;
    }
    // The reply handlers of the connect check for this state and give up without it, so it must be
    // set before the first request.
    update_connectionState(CS_Connecting);
    registerGoodPoll();
    // Clears the reason of an earlier attempt, which would otherwise be shown for a failure of
    // this one.
    setConnectFailure(QString());
    // Carries the password of an earlier connect, or an empty one the first time.
    // handlePasswordReply sends it again if the password turns out to be new.
    sendParameterCommand(false, QStringLiteral("/bacpac/PW"), 1, ignoreReply);
    QPointer<GoProHero3Camera> self = this;
    // Asked without a password, since this is the reply that delivers it.
    sendHttpRequest(baseUrl(false) + QStringLiteral("/bacpac/sd"), defaultTimeout(),
                    [self](AppConstants::CommandResult result, const QString&, const QByteArray& reply) {
                        if (self)
                            self->handlePasswordReply(result, reply);
                    },
                    QVariantMap());
}

// The reason goes to the log only. The text for the user must have been set with setConnectFailure
// before. A connect that has already ended is left alone, so it is not torn down twice.
void GoProHero3Camera::failConnect(const QString& reason)
{
    qDebug() << "Connecting to the camera failed:" << reason;
    if (connectionState() == CS_Connecting)
        disconnectFromCamera();
}

// Separates a device that answered from one that could not be reached. A successful transfer with
// an unreadable record, or an error without a recorded transfer failure, leads to the probe; a
// recorded failure is reported as such. Call it only from the reply's callback, while
// lastTransferFailure still belongs to that request.
void GoProHero3Camera::failConnectRequest(AppConstants::CommandResult result, const QString& reason)
{
    if (result == AppConstants::CR_Success || lastTransferFailure == AbstractDownloader::Failure::None) {
        failConnectAfterGenerationProbe(reason);
        return;
    }
    setConnectFailure(AbstractDownloader::failureText(lastTransferFailure));
    failConnect(reason);
}

void GoProHero3Camera::failConnectAfterGenerationProbe(const QString& reason)
{
    // Set before the probe, so this text remains if the probe fails or its reply describes no
    // camera. The state stays at connecting until the probe has ended.
    setConnectFailure(tr("The device at %1 answered, but not as a HERO2 or HERO3 camera.").arg(ip()));
    QPointer<GoProHero3Camera> self = this;
    sendHttpRequest(baseUrl(false) + QStringLiteral("/gp/gpControl"), defaultTimeout(),
                    [self, reason](AppConstants::CommandResult result, const QString&, const QByteArray& reply) {
                        if (!self || self->connectionState() != CS_Connecting)
                            return;
                        // Skips whatever precedes the first brace. Without a brace indexOf gives
                        // -1, which qMax raises to 0; the whole reply then fails to parse and
                        // yields an empty object, so neither key is found.
                        const QJsonObject description =
                            QJsonDocument::fromJson(reply.mid(qMax(0, reply.indexOf('{')))).object();
                        const bool describes = description.contains(QLatin1String("modes"))
                                               || description.contains(QLatin1String("info"));
                        if (result == AppConstants::CR_Success && describes)
                            self->setConnectFailure(tr("The device at %1 answered as a camera of the HERO4 "
                                                       "generation or later: add it as that model.")
                                                        .arg(self->ip()));
                        self->failConnect(reason);
                    },
                    QVariantMap());
}

// One control character is enough to refuse the password, and the Unicode category covers the zero
// byte and delete as well as tab and line feed. Spaces and non-ASCII letters pass.
bool GoProHero3Camera::isUsablePassword(const QString& password)
{
    if (password.isEmpty())
        return false;
    for (const QChar c : password) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

void GoProHero3Camera::handlePasswordReply(AppConstants::CommandResult result, const QByteArray& reply)
{
    // A disconnect while the request ran has ended this connect.
    if (connectionState() != CS_Connecting)
        return;
    Hero3Records::PasswordRecord record;
    if (result != AppConstants::CR_Success || !Hero3Records::readPasswordRecord(reply, &record)) {
        failConnectRequest(result, QStringLiteral("no password record"));
        return;
    }
    // The checks run from transfer to record to content, and each sets its own message before the
    // connect fails. This one is for a record that could be read but is marked as not valid.
    if (!record.valid) {
        setConnectFailure(tr("The camera's Wifi module did not give its password."));
        failConnect(QStringLiteral("the camera refused its password record"));
        return;
    }
    // Zero bytes read as an empty password: every request sent with it
    // would fail, and the user would see a lost connection instead of this.
    if (!isUsablePassword(record.password)) {
        setConnectFailure(tr("The camera answered with an unusable password (empty or of control characters), so "
                             "it cannot be controlled. Switch the camera's Wifi off and on again, then connect."));
        failConnect(QStringLiteral("the camera's password record holds no usable password"));
        return;
    }
    // Compared before the new password is stored. On a reconnect with an unchanged password the
    // first power-on already carried the right one, so no second is sent.
    const bool learned = record.password != cameraPassword;
    cameraPassword = record.password;
    // The first power-on went out before the password was known.
    if (learned)
        sendParameterCommand(false, QStringLiteral("/bacpac/PW"), 1, ignoreReply);
    getBackPackInfo();
}

void GoProHero3Camera::getBackPackInfo()
{
    QPointer<GoProHero3Camera> self = this;
    sendHttpRequest(baseUrl(false) + QStringLiteral("/bacpac/cv"), defaultTimeout(),
                    [self](AppConstants::CommandResult result, const QString&, const QByteArray& reply) {
                        if (self)
                            self->handleBacpacInfoReply(result, reply);
                    },
                    QVariantMap());
}

void GoProHero3Camera::handleBacpacInfoReply(AppConstants::CommandResult result, const QByteArray& reply)
{
    if (connectionState() != CS_Connecting)
        return;
    Hero3Records::BacpacInfo info;
    if (result != AppConstants::CR_Success || !Hero3Records::readBacpacInfo(reply, &info)) {
        failConnectRequest(result, QStringLiteral("no Wifi module record"));
        return;
    }
    // Picks the path and layout of the camera status record until a status record of the Wifi
    // module tells the type anew.
    cameraType = info.cameraType;
    for (int i = 0; i < 4; ++i)
        wifiModuleVersion[i] = info.version[i];
    // A canceled poll leaves its value behind, because handleReply returns early for it. Without
    // this reset requestStatusUpdate would take the old cycle for a running one and send nothing.
    pendingStatusRequest = PSR_None;
    startStatusTimer();
    update_connectionState(CS_Connected);
}

// Also the cleanup for a failed connect, a power-off and a lost connection. The password and the
// camera information are kept, so the next connect can already send its first power-on with the
// password.
void GoProHero3Camera::disconnectFromCamera()
{
    update_connectionState(CS_Disconnecting);
    stopStatusTimer();
    emit stopAll();
    // The timer is stopped by now, so no new poll starts after the cancel. handleReply does not
    // count a canceled request as a failed poll.
    if (statusDownloader)
        statusDownloader->cancelDownload();
    m_settingsForm->clear();
    update_currentCameraModeIndex(-1);
    deleteLiveStreamDecoder();
    update_livePreviewActive(false);
    // Raised before the lists are emptied, so a media list still on its way cannot fill them
    // again.
    ++mediaListGeneration;
    mediaManager->clear();
    mediaItems()->clear();
    update_connectionState(CS_Disconnected);
}

// Status poll

void GoProHero3Camera::requestStatusUpdate()
{
    // A tick that comes while a cycle still runs is dropped rather than queued, which keeps a slow
    // camera from collecting requests.
    if (!statusDownloader || statusDownloader->isBusy() || pendingStatusRequest != PSR_None)
        return;
    // Set before the request, as handleReply goes by it to choose how the reply is read.
    pendingStatusRequest = PSR_BacpacStatus;
    sendStatusRequest(false, QStringLiteral("/bacpac/se"));
}

void GoProHero3Camera::handleReply(QIODevice* device, AbstractDownloader::DownloadResult result,
                                   const QString& errorMessage)
{
    if (!errorMessage.isEmpty())
        qDebug() << redactedPassword(errorMessage);
    QByteArray bytes;
    // The device is read and released before the result is looked at, so canceled and failed
    // replies give it back too.
    if (device) {
        device->seek(0);
        bytes = device->readAll();
        device->close();
        device->deleteLater();
    }
    if (result == AbstractDownloader::DownloadResult_Canceled)
        return;
    // The camera information is optional: a camera whose status records
    // answered is healthy without it, and is asked again next cycle.
    if (pendingStatusRequest == PSR_CameraInfo) {
        if (result == AbstractDownloader::DownloadResult_Ok)
            applyCameraInfo(bytes);
        pendingStatusRequest = PSR_None;
        registerGoodPoll();
        return;
    }
    if (result == AbstractDownloader::DownloadResult_Error) {
        countFailedStatusReply();
        return;
    }
    bool read = true;
    // The two readers move pendingStatusRequest on themselves: to the next record if they have
    // sent another request, or to none when the cycle ends. The check below relies on this; a
    // record read in the middle of a cycle counts as neither good nor failed.
    switch (pendingStatusRequest) {
    case PSR_BacpacStatus:
        read = applyBacpacStatus(bytes);
        break;
    case PSR_CameraStatus:
        read = applyCameraStatus(bytes);
        break;
    default:
        return;
    }
    // A cycle that has come to its end with every record read is a good poll,
    // however many failed before it.
    if (!read)
        countFailedStatusReply();
    else if (pendingStatusRequest == PSR_None)
        registerGoodPoll();
}

void GoProHero3Camera::countFailedStatusReply()
{
    // Ends the cycle, so the next tick begins again with the Wifi module's status instead of
    // repeating the record that failed.
    pendingStatusRequest = PSR_None;
    if (!registerFailedPoll())
        return;
    emit loggerMessage(QStringLiteral("Connection with camera failed after %1 retries.").arg(failedPollCount()));
    // Read before the disconnect, which changes the state.
    const bool lost = connectionState() == CS_Connected;
    disconnectFromCamera();
    // Told after the disconnect, so the message outlives the pages that
    // close with the connection; a connect that fails has its own message.
    if (lost)
        emit showMessageDialog(tr("Error"), tr("The connection to the camera \"%1\" was lost.").arg(name()));
}

bool GoProHero3Camera::applyBacpacStatus(const QByteArray& reply)
{
    Hero3Records::BacpacStatus status;
    if (!Hero3Records::readBacpacStatus(reply, &status))
        return false;
    cameraType = status.cameraType;
    // With the camera switched off there is no camera record to ask for. The cycle ends here as a
    // good one, and the values last shown stay.
    if (!status.cameraOn) {
        pendingStatusRequest = PSR_None;
        return true;
    }
    pendingStatusRequest = PSR_CameraStatus;
    // Types below 2 use the one record, types from 2 up the other. applyCameraStatus picks the
    // layout by the same limit, so the two must change together.
    sendStatusRequest(false, cameraType < 2 ? QStringLiteral("/camera/se") : QStringLiteral("/camera/sx"));
    return true;
}

// Negative figures mean unknown. The battery comes in steps of 0 to 3 and is shown in percent: 2
// gives about 66.7, and levels above 3 are capped at 100.
bool GoProHero3Camera::applyCameraStatus(const QByteArray& reply)
{
    Hero3Records::CameraStatus status;
    if (!Hero3Records::readCameraStatus(reply, cameraType >= 2, &status))
        return false;
    // Stored even when negative, unlike the values below: showCameraInformation prints such a
    // figure as unknown.
    cardRemainingPhotos = status.remainingPhotos;
    cardPhotoCount = status.photoCount;
    cardRemainingVideoTime = status.remainingVideoSeconds;
    cardVideoCount = status.videoCount;
    // The camera reports a capture without its kind; the mode of the record
    // before tells a video from a photo series.
    if (status.recording)
        update_recordingState(reportedCameraMode != 0 ? RS_Photo : RS_Video);
    else
        update_recordingState(RS_Idle);
    // Updated only after the recording state was set, as that decision needs the mode of the
    // previous record.
    reportedCameraMode = status.mode;
    // An unknown value leaves the last one the camera told.
    if (status.batteryLevel >= 0)
        update_batteryLevel(float(qMin(status.batteryLevel, 3) * 100.0 / 3.0));
    if (status.remainingPhotos >= 0)
        update_remainingPhotos(status.remainingPhotos);
    if (status.photoCount >= 0)
        update_photosCaptured(status.photoCount);
    if (status.videoCount >= 0)
        update_videosCaptured(status.videoCount);
    // Whole minutes, rounded down: 125 seconds give 2.
    if (status.remainingVideoSeconds >= 0)
        update_remainingRecordingDuration(status.remainingVideoSeconds / 60);
    // A mode outside the list leaves the selection as it was.
    if (status.mode >= 0 && status.mode < cameraModes()->count())
        update_currentCameraModeIndex(status.mode);

    m_settingsForm->applyReportedSettings(cameraType, status.settings);

    // The information is asked for until a text has been read and is then kept, even across a
    // disconnect. Later cycles end with the camera status.
    if (cameraInfoText.isEmpty()) {
        pendingStatusRequest = PSR_CameraInfo;
        sendStatusRequest(false, QStringLiteral("/camera/cv"));
    } else {
        pendingStatusRequest = PSR_None;
    }
    return true;
}

// An unreadable record leaves the text empty, which makes the next status cycle ask again.
void GoProHero3Camera::applyCameraInfo(const QByteArray& reply)
{
    Hero3Records::CameraInfo info;
    if (!Hero3Records::readCameraInfo(reply, &info))
        return;
    cameraInfoText = info.infoText;
    cameraInfoName = info.name;
}

// Settings dialog

void GoProHero3Camera::showSettings()
{
    emit showFieldEditDialog(tr("Camera settings") + QStringLiteral(": ") + name(), m_settingsForm->fields(), false,
                             false, QSize(800, 600));
}

GenericFieldList* GoProHero3Camera::settingsFields() const
{
    return m_settingsForm->fields();
}

Hero3ComboBoxField* GoProHero3Camera::settingField(const QString& id) const
{
    return m_settingsForm->field(id);
}

QMap<QString, int> GoProHero3Camera::reportedSettingValues() const
{
    return m_settingsForm->reportedValues();
}

void GoProHero3Camera::loadSettings(int cameraType)
{
    m_settingsForm->loadSettings(cameraType);
}

void GoProHero3Camera::loadJsonAppValues(int cameraType)
{
    m_settingsForm->loadJsonAppValues(cameraType);
}

void GoProHero3Camera::applyReportedSettings(int cameraType, const QVector<QPair<QString, int>>& settings)
{
    m_settingsForm->applyReportedSettings(cameraType, settings);
}

// The value must fit one byte; 5 is sent as "&p=%05".
void GoProHero3Camera::sendSettingValue(const QString& path, int value, const CommandCallback& callback)
{
    sendParameterCommand(false, path, value, callback);
}

// Camera information and date

void GoProHero3Camera::setCameraDateTime(const QString& parameterText, const CommandCallback& callback)
{
    // The argument hides the static function of the same name. It must be the encoded text made by
    // dateTimeParameter, as it enters the query unchanged.
    sendPathCommand(false, QStringLiteral("/camera/TM"), parameterText, callback);
}

namespace {

// The card's figures as the last status record told them.
QString cardFigure(qint64 value)
{
    return value < 0 ? QStringLiteral("unknown") : QString::number(value);
}

// Minutes are not carried over into hours: 3725 seconds give "62:05".
QString cardTime(qint64 seconds)
{
    const int t = int(seconds);
    return t < 0 ? QStringLiteral("unknown") : QString::asprintf("%02d:%02d", t / 60, t % 60);
}

} // namespace

// Shows what earlier replies left behind and sends no request, so the figures are as old as the
// last camera status.
void GoProHero3Camera::showCameraInformation()
{
    QString text;
    text += QStringLiteral("Photos: %1\n").arg(cardFigure(cardPhotoCount));
    text += QStringLiteral("Videos: %1\n").arg(cardFigure(cardVideoCount));
    text += QStringLiteral("Remaining photos: %1\n").arg(cardFigure(cardRemainingPhotos));
    text += QStringLiteral("Remaining video time: %1\n").arg(cardTime(cardRemainingVideoTime));
    text += QStringLiteral("Camera name: %1\n").arg(cameraInfoName);
    // These numbers come from the Wifi module's record read during the connect, not from the
    // camera's own information.
    text += QStringLiteral("Version: %1.%2.%3.%4\n")
                .arg(wifiModuleVersion[0])
                .arg(wifiModuleVersion[1])
                .arg(wifiModuleVersion[2])
                .arg(wifiModuleVersion[3]);
    emit showMessageDialog(tr("SD card information"), text);
}

// Six escaped bytes: year, month, day, hour, minute, second. 5 March 2024, 14:30:09 gives
// "%18%03%05%0e%1e%09". The year limits keep the first byte within 0 to 255, and the time is taken
// as it stands, without a change of time zone.
QString GoProHero3Camera::dateTimeParameter(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    if (!date.isValid() || !time.isValid() || date.year() < FirstDateYear || date.year() > LastDateYear)
        return QString();
    return parameterText(date.year() - FirstDateYear) + parameterText(date.month()) + parameterText(date.day())
           + parameterText(time.hour()) + parameterText(time.minute()) + parameterText(time.second());
}
