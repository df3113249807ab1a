/*
 * Drives a camera over HTTP on its own Wifi network and mirrors its state in the base class's
 * properties. While connecting, requestStatusUpdate asks for the self-description; a worker thread
 * parses it, and the result fills the settings page and the list of modes before the state becomes
 * connected. After that the same method asks for the status, which applyStatus spreads over
 * properties, settings and page. Commands, preview and media use requests of their own beside this
 * poll. Counters for description, preview and media list are raised when work is dropped, so a
 * late reply can be told from a current one.
 */
#include "drivers/hero4/goprohero4camera.h"

#include "camera/socketdownloader.h"
#include "drivers/hero4/goprokeys.h"
#include "drivers/hero4/gopropairing.h"
#include "drivers/hero4/goproreply.h"
#include "drivers/hero4/goproselfdescription.h"
#include "drivers/hero4/goprosettingspage.h"
#include "livepreview/ffmpeglivestreamdecoder.h"
#include "media/cameradeleterules.h"
#include "media/gopromediamanager.h"
#include "media/mediadownloaditem.h"
#include "media/mediaitemmodel.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/keyvalueitem.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/progressobject.h"
#include "settings/globalsettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>
#include <QThreadPool>
#include <QRegularExpression>
#include <QTimer>
#include <QtConcurrent>

#include <utility>

namespace {

const QString selfDescriptionPath = QStringLiteral("/gp/gpControl");
const QString statusPath = QStringLiteral("/gp/gpControl/status");
// The two stream paths are fallbacks: the preview methods use them when impl->serviceUrl gives an
// empty path.
const QString streamStartPath = QStringLiteral("/gp/gpControl/execute?p1=gpStream&c1=restart");
const QString streamStopPath = QStringLiteral("/gp/gpControl/execute?p1=gpStream&c1=stop");
constexpr int keepAliveIntervalMs = 2500;
const QByteArray keepAliveDatagram("_GPHD_:0:0:2:0.0\n");

// The target as the request line carries it: blanks and bytes outside ASCII
// are percent-encoded, and a control byte, which could end the line and start
// another request, refuses the whole target.
std::optional<QByteArray> requestTarget(const QString &target)
{
    // An empty target is refused in the same way as an illegal one, so callers have a single case
    // to test.
    if (target.isEmpty())
        return std::nullopt;
    QByteArray line;
    // Works on UTF-8 bytes, not characters, so one letter may give several escapes: "é" is the
    // bytes C3 A9 and becomes "%C3%A9".
    for (const char c : target.toUtf8()) {
        // Where char is signed, a byte above 0x7f would be negative, count as less than 0x20 and
        // refuse the target. The cast keeps such bytes in the range 128 to 255.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return std::nullopt;
        // A percent sign passes unchanged, so text that went through encoded() is not encoded a
        // second time. Bytes that get here are 0x20 or higher, which gives two hex digits without
        // padding.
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
      page(new GoProSettingsPage(this)),
      pairing(new GoProPairing(this))
{
    update_requiresPairing(true);
    update_ip(QStringLiteral("10.5.5.9"));
    update_updateInterval(500);
    update_hasLivePreview(true);
    update_hasMediaBrowser(true);
    update_hasTagMoment(true);
    update_hasPowerOff(true);
    update_defaultTimeout(2000);
    // Copied, changed and written back as a whole, so the other Wifi fields keep what the base
    // class put there.
    WifiNetworkInfo wifi = wifiParameters();
    wifi.password = defaultWifiPassword();
    update_wifiParameters(wifi);

    keepAliveTimer.setInterval(keepAliveIntervalMs);
    connect(&keepAliveTimer, &QTimer::timeout, this, &GoProHero4Camera::sendPreviewKeepAlivePacket);
    // Fires once per start; initStatusSocket starts it when a description begins to arrive, and a
    // complete reply or a disconnect stops it.
    descriptionDeadline.setSingleShot(true);
    // A coarse timer may end a connect up to a twentieth early.
    descriptionDeadline.setTimerType(Qt::PreciseTimer);
    descriptionDeadline.setInterval(DescriptionDeadlineMs);
    connect(&descriptionDeadline, &QTimer::timeout, this, &GoProHero4Camera::descriptionTooSlow);
    initStatusSocket();
}

GoProHero4Camera::~GoProHero4Camera()
{
    // The decoder has no parent that would delete it, so it is stopped and deleted here, while the
    // camera's members still exist.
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

// Runs the registration when the QCoreApplication object is constructed, so the driver is known
// without any code naming this class.
Q_COREAPP_STARTUP_FUNCTION(registerHero4Driver)

bool GoProHero4Camera::update_cameraPort(int cameraPort)
{
    // The port setters share this pattern: an unchanged value returns false and emits nothing, so
    // listeners hear of real changes and a property binding cannot loop. The member is set before
    // the signal, so a slot reads the new port.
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
    // A manager that already exists has its own copy of the port and must be told, before
    // listeners hear of the change. One created later takes the port in createMediaManager.
    if (mediaManager)
        mediaManager->update_cameraPort(mediaPort);
    emit mediaPortChanged(mediaPort);
    return true;
}

void GoProHero4Camera::loadFromStorage(const QVariantMap &data)
{
    AbstractIPCamera::loadFromStorage(data);
    // Stored data without this entry leaves the address as it was, instead of replacing it with an
    // empty text.
    if (data.contains(QStringLiteral("mac")))
        impl->apMac = data.value(QStringLiteral("mac")).toString();
}

QVariantMap GoProHero4Camera::saveToStorage()
{
    QVariantMap data = AbstractIPCamera::saveToStorage();
    // Saved in the form it is held; powerOnPacket brings it to a normal form when it is used. The
    // key must match the one loadFromStorage reads.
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
        // The caller gets an answer for a refused target too, so code that waits for its callback
        // does not hang.
        respondLater(callback, AppConstants::CR_Error,
                     tr("The request holds characters that cannot be sent to the camera."));
        return;
    }
    // The media list of a full card is large: over a slow link it is cut
    // only when it stops coming.
    const AbstractDownloader::TimeoutRule rule = target.startsWith(QLatin1String("/gp/gpMediaList"))
                                                     ? AbstractDownloader::TimeoutRule::SinceLastBytes
                                                     : AbstractDownloader::TimeoutRule::WholeRequest;
    // The conversion from Latin-1 loses nothing, because requestTarget has left only ASCII bytes
    // in the line.
    sendSocketRequest(QString::fromLatin1(*line), quint16(m_cameraPort), timeoutMs, callback, headers, rule);
}

void GoProHero4Camera::sendCommand(const QString &command, const CommandCallback &callback)
{
    // One leading slash is dropped, so "/command/x" and "command/x" both end up as
    // "/gp/gpControl/command/x".
    const QString rest = command.startsWith(QLatin1Char('/')) ? command.mid(1) : command;
    sendHttpRequest(QStringLiteral("/gp/gpControl/") + rest, defaultTimeout(), callback, QVariantMap());
}

void GoProHero4Camera::sendSettingValue(const QString &path, int value, const CommandCallback &callback)
{
    // The value is the last part of the path: "setting/2" with 9 is sent as
    // "/gp/gpControl/setting/2/9".
    sendCommand(QStringLiteral("%1/%2").arg(path).arg(value), callback);
}

void GoProHero4Camera::sendCommandParameter(const QString &commandUrl, const QString &parameter,
                                            const CommandCallback &callback)
{
    // The parameter goes in as given. Text that may hold characters with a meaning in a URL, such
    // as "&" or "#", has to pass through encoded() first, or it would end the parameter early.
    sendCommand(QStringLiteral("%1?p=%2").arg(commandUrl, parameter), callback);
}

QString GoProHero4Camera::encoded(const QString &text)
{
    // Slashes and separators are escaped too, so the result stays one value: "a/b&c" becomes
    // "a%2Fb%26c".
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

// ---- camera operations

void GoProHero4Camera::setCameraMode(int index, const CommandCallback &callback)
{
    // The index counts within offeredModes, which has the same order as the list in cameraModes().
    // Before a description has been read the list is empty and each index is refused.
    if (index < 0 || index >= int(offeredModes.size())) {
        const QString message = QStringLiteral("Illegal camera mode index: %1").arg(index);
        qWarning().noquote() << message;
        respondLater(callback, AppConstants::CR_Error, message);
        return;
    }
    const ModeEntry &entry = offeredModes[size_t(index)];
    // The camera is in this mode already, as far as the last status tells: report success and save
    // the request.
    if (impl->currentMode.group == entry.group && impl->currentMode.subModeId == entry.subModeId) {
        respondLater(callback, AppConstants::CR_Success, QString());
        return;
    }
    // Nothing is changed locally. The current mode and its index follow when a status reply
    // reports the switch, so a refused command leaves the display correct.
    sendCommand(QStringLiteral("%1?mode=%2&sub_mode=%3")
                    .arg(impl->commandUrl(GoProKeys::SubMode))
                    .arg(GoProCameraNewImpl::apiModeNumber(entry.group))
                    .arg(GoProCameraNewImpl::apiSubModeNumber(entry)),
                callback);
}

void GoProHero4Camera::startRecording(const CommandCallback &callback)
{
    // The shutter command takes 1 to start and 0 to stop. The recording state is not set here but
    // comes with a later status reply.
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
        respondLater(callback, AppConstants::CR_Error, tr("The camera is not connected."));
        return;
    }
    powerOff(callback, 0);
}

// Switches off at once unless a video is being recorded. In that case it sends a stop, waits, and
// calls itself with stopsSent raised by one, until the status shows the recording has ended or
// MaxPowerOffStops stops have been sent. The callback is passed along and answered at the end of
// whichever path is taken, not after each stop.
void GoProHero4Camera::powerOff(const CommandCallback &callback, int stopsSent)
{
    if (recordingState() != RS_Video) {
        sendCommand(impl->commandUrl(GoProKeys::Power),
                    [this, callback](AppConstants::CommandResult result, const QString &message,
                                     const QByteArray &reply) {
                        // A camera that goes to sleep stops answering: no loss to report.
                        if (result == AppConstants::CR_Success)
                            powerOffSent = true;
                        // Callers may pass an empty callback, and calling an empty std::function
                        // would throw.
                        if (callback)
                            callback(result, message, reply);
                    });
        return;
    }
    // Checked after the recording state, so a recording that ended after the last allowed stop
    // still leads to a power-off.
    if (stopsSent >= MaxPowerOffStops) {
        respondLater(callback, AppConstants::CR_Error,
                     tr("The camera did not stop recording, so it was not switched off."));
        return;
    }
    // The status poll needs a moment to see the recording end.
    stopRecording([this, callback, stopsSent](AppConstants::CommandResult, const QString &, const QByteArray &) {
        // The outcome of the stop command is ignored on purpose: the recording state decides in
        // the next round. With this object as context, the timer does not fire once the camera
        // object is gone.
        QTimer::singleShot(PowerOffRetryDelayMs, this, [this, callback, stopsSent] {
            // The connection may have ended during the delay, and the recording state would then
            // be out of date.
            if (connectionState() != CS_Connected) {
                respondLater(callback, AppConstants::CR_Error, tr("The camera is not connected."));
                return;
            }
            powerOff(callback, stopsSent + 1);
        });
    });
}

// Builds a Wake-on-LAN packet: six bytes of 0xff, then the hardware address sixteen times, which
// makes 6 + 16 * 6 = 102 bytes. If no address can be read from the text, six zero bytes take its
// place, so the packet keeps its length.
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
    // Sent as one UDP datagram to the camera's address. Nothing confirms its arrival; whether the
    // camera woke shows in the polls that follow.
    powerOnSocket.writeDatagram(powerOnPacket(impl->apMac), QHostAddress(ip()), quint16(m_powerOnPort));
}

void GoProHero4Camera::populateCameraControls(GenericFieldList *fields)
{
    AbstractCamera::populateCameraControls(fields);
}

QString GoProHero4Camera::getConnectionErrorString()
{
    return withConnectFailure(AbstractCamera::getConnectionErrorString() + QLatin1Char(' ')
                              + tr("The default Wifi password is '%1' if you have not changed it.")
                                    .arg(defaultWifiPassword()));
}

QVariantMap GoProHero4Camera::currentSettings() const
{
    // These are the settings of the last status that applyStatus accepted, keyed by setting id; a
    // refused value has been replaced by the earlier one where there was one.
    return statusSettings.toVariantMap();
}

// Gives a position that is valid for offeredModes and cameraModes() alike, or -1 for a mode the
// description did not offer.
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
    // A connect already running, or a connection already open, is left alone.
    if (connectionState() != CS_Disconnected)
        return;
    // The reason for an earlier failed attempt must not appear with this one.
    setConnectFailure(QString());
    powerOffSent = false;
    registerGoodPoll();
    // A camera that announced its shutdown left the connected state without
    // the disconnect steps; its modes and settings must not be read twice.
    forgetCameraDescription();
    update_connectionState(CS_Connecting);
    // Sent before the polling starts, so a sleeping camera can already be waking up when the first
    // request goes out.
    sendPowerOnPacket();
    startStatusTimer();
}

void GoProHero4Camera::disconnectFromCamera()
{
    // Callers may have set this state already; the check avoids announcing it twice.
    if (connectionState() != CS_Disconnecting)
        update_connectionState(CS_Disconnecting);
    stopStatusTimer();
    descriptionDeadline.stop();
    emit stopAll();
    // A description still being read belongs to this connection.
    ++descriptionGeneration;
    readingDescription = false;
    if (statusSocket) {
        // The slots are cut off before the cancel, so no finished signal from the old socket can
        // start a new round of reply handling. The deletion is deferred because this method can
        // run inside that socket's own signal: a failed status reply leads through
        // countFailedReply to here.
        statusSocket->disconnect(this);
        statusSocket->cancelDownload();
        statusSocket->deleteLater();
        // Must be null before the next call, since initStatusSocket refuses to replace a socket
        // that is still set.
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
    // Marks a list that is still being read as superseded, so refreshMediaItems does not fill the
    // model again after the camera has gone.
    ++mediaListGeneration;
    mediaItems()->clear();
}

// Page fields, visible modes, offeredModes and the current index are dropped together, because the
// index is meaningful only with the two lists it points into.
void GoProHero4Camera::forgetCameraDescription()
{
    page->clear();
    cameraModes()->clear();
    offeredModes.clear();
    if (currentCameraModeIndex() != -1)
        update_currentCameraModeIndex(-1);
}

// Creates the socket that carries description and status polls, one at a time. Its two slots read
// statusRequest, which requestStatusUpdate sets before each download, to know what kind of reply
// is arriving.
void GoProHero4Camera::initStatusSocket()
{
    if (statusSocket) {
        qWarning() << "The status socket is already initialized";
        return;
    }
    statusSocket = new SocketDownloader(this);
    connect(statusSocket, &SocketDownloader::replyStarted, this, [this] {
        // The deadline counts from the first sign of a description. If that reply breaks off and a
        // later poll starts another, the running deadline is not restarted, so repeated partial
        // replies cannot stretch the connect without end.
        if (statusRequest == StatusRequest::SelfDescription && connectionState() == CS_Connecting
            && !descriptionDeadline.isActive())
            descriptionDeadline.start();
    });
    connect(statusSocket, &SocketDownloader::downloadFinished, this,
            [this](const QByteArray &data, AbstractDownloader::DownloadResult result) {
                // Both members are set before the reply is handed on, because countFailedReply
                // reads them to word its message. They still belong to this poll when the
                // background reading ends, as no new poll starts while readingDescription is set.
                pollAnswered = result == AbstractDownloader::DownloadResult_Ok;
                pollProblem = pollAnswered ? SocketDownloader::replyProblem(data)
                                           : AbstractDownloader::failureText(statusSocket->failure());
                const bool complete = pollAnswered && pollProblem.isEmpty();
                if (complete)
                    descriptionDeadline.stop();
                // A reply that failed or is incomplete goes on as empty data, so bad and good
                // polls take the same route and failures are counted in one place.
                if (statusRequest == StatusRequest::SelfDescription && connectionState() == CS_Connecting)
                    readSelfDescriptionInBackground(complete ? data : QByteArray());
                else
                    handleStatusReply(complete ? data : QByteArray(), statusRequest);
            });
}

void GoProHero4Camera::descriptionTooSlow()
{
    // The connect may have ended or succeeded just before the timer's signal was handled.
    if (connectionState() != CS_Connecting)
        return;
    // Set before the disconnect, so the reason is in place when the change of state is announced.
    // The interval is in milliseconds and divided by a floating-point number, so 2500 reads as 2.5
    // seconds.
    setConnectFailure(tr("The camera at %1 sends its description too slowly: %2 seconds after it began, it had not "
                         "all come. The Wifi link may be weak; move closer to the camera and connect again.")
                          .arg(ip())
                          .arg(descriptionDeadline.interval() / 1000.0));
    disconnectFromCamera();
}

void GoProHero4Camera::requestStatusUpdate()
{
    // One poll at a time: statusRequest describes the request under way, and overwriting it would
    // send the reply to the wrong reader. While a description is being read or its page built, a
    // second one is not fetched.
    if (!statusSocket || statusSocket->isBusy() || readingDescription)
        return;
    const bool connecting = connectionState() == CS_Connecting;
    // The kind is fixed when the request is sent. The reply is judged by it together with the
    // state at that time, so a description that arrives after the connect ended is not taken for a
    // status.
    statusRequest = connecting ? StatusRequest::SelfDescription : StatusRequest::Status;
    // A self-description runs to hundreds of KB (345 KB of a HERO5 Black),
    // more than a slow link carries within one time-out.
    statusSocket->setMaxReplySize(connecting ? MaxSelfDescriptionBytes : MaxStatusReplyBytes);
    statusSocket->startDownload(defaultTimeout(), connecting ? selfDescriptionPath : statusPath, ip(),
                                quint16(m_cameraPort), QVariantMap(),
                                connecting ? AbstractDownloader::TimeoutRule::SinceLastBytes
                                           : AbstractDownloader::TimeoutRule::WholeRequest);
}

bool GoProHero4Camera::isStatusReply(const QJsonDocument &document)
{
    // Asks for an object with a nested object "status": {"status":{}} passes, while {"status":3}
    // or an array does not.
    return document.isObject() && document.object().value(QLatin1String("status")).isObject();
}

// The readers start at the first "{", which cuts a JSON array open; while
// connecting, a body that is an array as a whole is a definite answer too.
static std::optional<QJsonDocument> arrayBody(const QByteArray &reply)
{
    // The four characters are the empty line that ends the HTTP headers. Data without such a line
    // is taken as a body as a whole.
    const int headerEnd = reply.indexOf("\r\n\r\n");
    const QByteArray body = (headerEnd < 0 ? reply : reply.mid(headerEnd + 4)).trimmed();
    // Other bodies are not parsed here at all. "[1]" gives an array, while the cut-off "[1" fails
    // to parse, gives a null document and so no result.
    const QJsonDocument document = body.startsWith('[') ? QJsonDocument::fromJson(body) : QJsonDocument();
    return document.isArray() ? std::optional<QJsonDocument>(document) : std::nullopt;
}

namespace {

// A description read on a worker is made of many small blocks of that
// worker's memory. Letting them go there keeps the allocator's tidying of
// them off the interface thread: for a description at its limit that took
// about as long as building the settings page.
void releaseOnWorker(GoProSelfDescription &&description)
{
    // A shared pointer makes the task copyable, as a std::function requires, without copying the
    // description. It is moved into the task so that this thread keeps no reference and the last
    // one goes on the worker.
    auto leftovers = std::make_shared<GoProSelfDescription>(std::move(description));
    QThreadPool::globalInstance()->start([leftovers = std::move(leftovers)]() mutable { leftovers.reset(); });
}

} // namespace

// What one reading of a self-description gave, with the generation of the connect it belongs to.
// The flags separate three cases for selfDescriptionRead: not parsed counts as a failed poll and
// may be retried; parsed but no camera ends the connect; a usable description opens it.
struct GoProHero4Camera::DescriptionReading
{
    quint64 generation = 0;
    bool parsed = false;
    bool isObject = false;
    GoProSelfDescription description;
    // Made with the description, so that adopting it does not index it.
    GoProDescriptionIndex index;

    // Static and fed by its arguments alone, so it can run on a worker thread without touching the
    // camera object.
    static DescriptionReading of(const QByteArray &reply, quint64 generation, bool offersTimeWarp)
    {
        DescriptionReading reading;
        reading.generation = generation;
        std::optional<QJsonDocument> document = arrayBody(reply);
        if (!document)
            document = GoProReply::json(reply);
        reading.parsed = bool(document);
        if (document) {
            reading.isObject = document->isObject();
            // For an array, object() gives an empty object, so the description is read as empty
            // and isObject stays false.
            reading.description = GoProSelfDescription::read(document->object(), offersTimeWarp);
            if (reading.isObject && reading.description.describesCamera())
                reading.index = GoProDescriptionIndex::of(reading.description);
        }
        return reading;
    }
};

void GoProHero4Camera::handleStatusReply(const QByteArray &reply, StatusRequest request)
{
    // During a connect the status socket hands its replies to readSelfDescriptionInBackground
    // instead. This branch serves a caller that passes in a description directly and gets it read
    // and opened before the call returns.
    const bool connecting = request == StatusRequest::SelfDescription && connectionState() == CS_Connecting;
    if (connecting) {
        DescriptionReading reading
            = DescriptionReading::of(reply, descriptionGeneration, modelId() == CameraModel::GoPro_Hero_7);
        selfDescriptionRead(reading, Opening::Now);
        return;
    }
    const std::optional<QJsonDocument> document = GoProReply::json(reply);
    // Valid JSON is not enough for a status: an error object without a "status" part counts as a
    // failed poll as well.
    if (!document || (request == StatusRequest::Status && !isStatusReply(*document))) {
        countFailedReply();
        return;
    }
    // A description that comes after its connect ended changes nothing.
    if (request != StatusRequest::Status)
        return;
    // A reply whose every value has the wrong type says nothing of the
    // camera: it is a failed poll, and the last good values stay.
    if (!applyStatus(document->object()))
        countFailedReply();
    else
        registerGoodPoll();
}

void GoProHero4Camera::readSelfDescriptionInBackground(const QByteArray &reply)
{
    // Holds back further polls until selfDescriptionRead clears it or a disconnect resets it.
    readingDescription = true;
    // Generation and model are read here, on the interface thread, and captured by value, so the
    // worker uses no member of this object.
    const quint64 generation = descriptionGeneration;
    const bool offersTimeWarp = modelId() == CameraModel::GoPro_Hero_7;
    // Shared, so that taking the result copies no description.
    using Reading = std::shared_ptr<DescriptionReading>;
    auto *watcher = new QFutureWatcher<Reading>(this);
    // The slot runs on this object's thread, so the page and the lists can be changed there. The
    // watcher is the sender of the signal and is therefore deleted later, not at once.
    connect(watcher, &QFutureWatcher<Reading>::finished, this, [this, watcher] {
        watcher->deleteLater();
        selfDescriptionRead(*watcher->result(), Opening::NextTurn);
    });
    // Set after the signal is connected, so a reading that finishes very quickly is not missed.
    watcher->setFuture(QtConcurrent::run([reply, generation, offersTimeWarp] {
        return std::make_shared<DescriptionReading>(DescriptionReading::of(reply, generation, offersTimeWarp));
    }));
}

void GoProHero4Camera::selfDescriptionRead(DescriptionReading &reading, Opening opening)
{
    // Runs on each way out of this method, after readSelfDescription has finished with the
    // description. Nothing may therefore keep a reference into it beyond this call; the index is
    // moved out separately.
    const auto release = qScopeGuard([&reading] { releaseOnWorker(std::move(reading.description)); });
    // A disconnect has raised the counter since this reading began. The method returns before
    // touching readingDescription, because that flag may by now belong to a newer connect.
    if (reading.generation != descriptionGeneration)
        return;
    readingDescription = false;
    if (connectionState() != CS_Connecting)
        return;
    // No JSON was found, which may be a passing fault: count it, and let later polls try again
    // until the limit is reached.
    if (!reading.parsed) {
        countFailedReply();
        return;
    }
    // Judged by what the reading gave, not by the document's shape: a definite
    // answer that describes no camera, and waiting longer brings no other.
    if (!reading.isObject || !reading.description.describesCamera()) {
        setConnectFailure(tr("The device at %1 does not describe itself as a camera: its description has no "
                             "modes with settings.")
                              .arg(ip()));
        disconnectFromCamera();
        return;
    }
    registerGoodPoll();
    readSelfDescription(reading.description, std::move(reading.index), opening);
}

// Records why a poll failed and, when registerFailedPoll says that enough have failed in a row of
// retries, ends the connection. While connecting, the text tells a device that answered wrongly
// from one that did not answer; on an open connection no connect failure is set.
void GoProHero4Camera::countFailedReply()
{
    const bool connecting = connectionState() == CS_Connecting;
    if (connecting && pollAnswered)
        setConnectFailure(tr("The device at %1 answered, but not with a camera's description: %2")
                              .arg(ip(), pollProblem.isEmpty() ? tr("its reply holds none.") : pollProblem));
    else if (connecting)
        setConnectFailure(pollProblem);
    if (registerFailedPoll()) {
        // Worked out before the disconnect, which changes the state it depends on. After a
        // power-off that the camera accepted, silence is expected and no dialog is shown.
        const bool lost = connectionState() == CS_Connected && !powerOffSent;
        emit loggerMessage(QStringLiteral("Connection with camera failed after %1 retries.").arg(failedPollCount()),
                           QVariant());
        // Something does answer at this address but sends no usable description, so one more
        // request finds out whether it is an older model. A device that stays silent is not asked
        // again.
        if (connecting && pollAnswered) {
            endConnectAfterGenerationProbe();
            return;
        }
        disconnectFromCamera();
        // Told after the disconnect, so the message outlives the pages that
        // close with the connection.
        if (lost)
            emit showMessageDialog(errorTitle(), tr("The connection to the camera \"%1\" was lost.").arg(name()));
    }
}

void GoProHero4Camera::endConnectAfterGenerationProbe()
{
    // No further polls are wanted, but the state stays at connecting until the probe's reply
    // arrives, so the user can still cancel.
    stopStatusTimer();
    // The reply may come after the camera object has been deleted; the guarded pointer is then
    // null and the callback does nothing.
    const QPointer<GoProHero4Camera> self(this);
    sendSocketRequest(QStringLiteral("/bacpac/sd"), quint16(m_cameraPort), defaultTimeout(),
                      [self](AppConstants::CommandResult result, const QString &, const QByteArray &reply) {
                          // A cancel or a disconnect has ended the connect already.
                          if (!self || self->connectionState() != CS_Connecting)
                              return;
                          // If the probe fails or its reply does not match, the text
                          // countFailedReply has set stays as the reason. Either way the connect
                          // ends below.
                          if (result == AppConstants::CR_Success && isOlderGenerationPasswordRecord(reply))
                              self->setConnectFailure(tr("The device at %1 answered as a HERO2 or HERO3 camera: add "
                                                         "it as that model.")
                                                          .arg(self->ip()));
                          self->disconnectFromCamera();
                      });
}

// The older generation's Wifi module tells its password to anyone: a flag
// byte, then a text with its length in front.
bool GoProHero4Camera::isOlderGenerationPasswordRecord(const QByteArray &reply)
{
    const int headerEnd = reply.indexOf("\r\n\r\n");
    // Without a header end there is no body to judge, and the empty array fails the size check
    // below.
    const QByteArray body = headerEnd < 0 ? QByteArray() : reply.mid(headerEnd + 4);
    // The size is tested first, so both at() calls stay in range. The bytes 00 05 and five letters
    // pass, since 5 <= 7 - 2; with 06 in front of the same five letters the text would be cut and
    // the test fails. The unsigned cast keeps lengths from 128 up positive.
    return body.size() >= 2 && body.at(0) == 0 && quint8(body.at(1)) <= body.size() - 2;
}

// Takes over a description that has been judged usable. The page gets its fields first, then impl
// adopts the description with its ready-made index, and then the page indexes its fields; keep
// this order. The connection is opened at once or in a later turn of the event loop, as the caller
// chose.
void GoProHero4Camera::readSelfDescription(const GoProSelfDescription &description, GoProDescriptionIndex &&index,
                                           Opening opening)
{
    offeredModes = description.offeredModes;
    page->addFields(description);
    describedModel = description.schema.modelName;
    // Whether RAW twins are looked for depends on the model name just read, so a manager made
    // earlier has to be told again. Without a manager the cast gives null, and createMediaManager
    // asks later.
    if (auto *manager = qobject_cast<GoProMediaManager *>(mediaManager))
        manager->setCheckRemoteFiles(camerasShootsRaw());
    impl->adoptDescription(description, std::move(index));
    page->indexPageFields();
    if (opening == Opening::Now) {
        openConnection();
        return;
    }
    // On a description at its limit, building the settings page and opening
    // the camera's page take about as long each; in turns of their own
    // neither keeps the window waiting for both. No poll asks for the
    // description again meanwhile.
    readingDescription = true;
    const quint64 generation = descriptionGeneration;
    // A zero timer lets pending events run first. A disconnect among them raises the generation,
    // and the opening is then dropped without touching readingDescription, which may already serve
    // another connect.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != descriptionGeneration)
            return;
        readingDescription = false;
        if (connectionState() == CS_Connecting)
            openConnection();
    });
}

// Fills the visible mode list in the order of offeredModes, so that one index fits both. The state
// changes last, so whatever reacts to the connected state finds the modes in place.
void GoProHero4Camera::openConnection()
{
    emit cameraOptionsFinished(false);
    for (const ModeEntry &mode : offeredModes)
        cameraModes()->append(new KeyValueItem(mode.name, GoProCameraNewImpl::modeValueText(mode), nullptr));
    if (connectionState() != CS_Connected)
        update_connectionState(CS_Connected);
}

// Returns false when the reply held nothing but refused values; the caller then counts a failed
// poll. Otherwise each optional part of the outcome updates its property if present, and an absent
// part leaves the last known value.
bool GoProHero4Camera::applyStatus(const QJsonObject &reply)
{
    page->setApplyingStatus(true);
    const GoProStatusOutcome outcome = impl->applyStatus(reply);
    // Switched off before the first return, so a refused reply cannot leave the page in the
    // applying state.
    page->setApplyingStatus(false);
    if (outcome.onlyRefusedValues())
        return false;
    // The camera has announced that it is shutting down. The state changes here directly, and the
    // rest of the reply is still applied.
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
    if (outcome.settings) {
        QJsonObject settings = *outcome.settings;
        // The new settings replace the old object, but a refused value gives way to the one held
        // before: with "2" held as 9, a reply that brings "3" as 1 and a refused "2" leads to "2"
        // as 9 and "3" as 1.
        for (const QString &id : outcome.refusedSettings) {
            if (statusSettings.contains(id))
                settings.insert(id, statusSettings.value(id));
        }
        statusSettings = settings;
    }
    page->updateSelectionLists(outcome.refreshSelectionLists);
    updateCurrentModeIndex(outcome.modeChanged);
    page->updateWidgetVisibility();
    // The page has shown what this reply judged; the next starts a new list.
    impl->forgetJudgedAvailability();
    return true;
}

void GoProHero4Camera::updateCurrentModeIndex(bool modeChanged)
{
    // Does nothing while the mode is unchanged and an index is known. With the index at -1, as
    // after a connect, the lookup runs even without a change.
    if (!modeChanged && currentCameraModeIndex() >= 0)
        return;
    const int index = cameraModeIndex(impl->currentMode.group, impl->currentMode.subModeId);
    // A mode that was not offered has no index; the one shown before stays.
    if (index >= 0)
        update_currentCameraModeIndex(index);
}

// ---- live stream

QString GoProHero4Camera::livePreviewUrl()
{
    // fifo_size is FFmpeg's receive buffer for UDP, counted in packets of 188 bytes, so 10000
    // gives about 1.9 MB.
    return QStringLiteral("udp://%1:%2?fifo_size=10000").arg(ip()).arg(m_previewPort);
}

AbstractLiveStreamDecoder *GoProHero4Camera::createLiveStreamDecoder()
{
    // Created without a parent: deleteLiveStreamDecoder ends its life.
    return new FFMPEGLiveStreamDecoder(nullptr);
}

void GoProHero4Camera::deleteLiveStreamDecoder()
{
    if (AbstractLiveStreamDecoder *decoder = liveStreamDecoder()) {
        // Stopped first, then taken out of the property, then deleted, so that nobody who reacts
        // to the property change can fetch a pointer to a deleted decoder. Without a decoder the
        // call does nothing.
        decoder->stopDecoding();
        setLiveStreamDecoder(static_cast<AbstractLiveStreamDecoder *>(nullptr));
        delete decoder;
    }
}

// Prepares the decoder, then asks the camera for the stream. Decoding and the keep-alive datagrams
// begin when the camera has accepted the start, not before.
void GoProHero4Camera::startLivePreview(const CommandCallback &callback, bool withDecoder)
{
    if (withDecoder && !liveStreamDecoder()) {
        AbstractLiveStreamDecoder *decoder = createLiveStreamDecoder();
        if (auto *ffmpeg = qobject_cast<FFMPEGLiveStreamDecoder *>(decoder))
            ffmpeg->setSourceUrl(livePreviewUrl());
        setLiveStreamDecoder(decoder);
        connect(decoder, &AbstractLiveStreamDecoder::fileProcessingError, this, [this](const QString &) {
            emit showMessageDialog(errorTitle(),
                                   tr("Error while starting preview. Eventually the firewall blocks the video data."));
        });
    }
    // The timer runs from an accepted start until a stop, so it doubles as the sign that a preview
    // is running.
    if (keepAliveTimer.isActive()) {
        respondLater(callback, AppConstants::CR_Error, QStringLiteral("Preview is already active"));
        return;
    }
    // Captured by the request and its reply. A stopLivePreview in between raises the counter, and
    // this start then changes nothing any more.
    const quint64 generation = previewGeneration;
    auto send = [this, callback, withDecoder, generation] {
        // Reached when the start had to wait for a stop and a further stop followed. The caller
        // still gets an answer.
        if (generation != previewGeneration) {
            respondLater(callback, AppConstants::CR_Error, QStringLiteral("Preview was stopped"));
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
                            // The caller learns the camera's reply even if a later stop has made
                            // this start void.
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
    // Shown as active from the request on, not from the reply; a start that fails sets it back.
    update_livePreviewActive(true);
}

void GoProHero4Camera::stopLivePreview(const CommandCallback &callback)
{
    deleteLiveStreamDecoder();
    keepAliveTimer.stop();
    // Raising the generation makes earlier starts void, whether sent or still waiting. The pending
    // count makes later starts wait until the camera has answered this stop.
    ++previewGeneration;
    ++previewStopsPending;
    QString path = impl->serviceUrl(GoProKeys::LiveStreamStop);
    if (path.isEmpty())
        path = streamStopPath;
    sendHttpRequest(path, defaultTimeout(),
                    [this, callback](AppConstants::CommandResult result, const QString &message,
                                     const QByteArray &reply) {
                        // Counts down on failure too, or waiting starts would be stuck. After two
                        // quick stops the count is 2: the first reply brings it to 1 and starts
                        // nothing, the second brings it to 0 and releases the waiting starts.
                        if (--previewStopsPending == 0) {
                            // The list is emptied before the starts run, so one that adds to it
                            // again cannot disturb the loop or run twice.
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
    // Sent at each tick of keepAliveTimer to the preview port on the camera. As UDP it gets no
    // answer, and a lost datagram is made up for by the next tick.
    keepAliveSocket.writeDatagram(keepAliveDatagram, QHostAddress(ip()), quint16(m_previewPort));
}

// ---- settings page

void GoProHero4Camera::showSettings()
{
    emit showFieldEditDialog(tr("Camera settings") + QStringLiteral(": ") + name(), page->fields(), false, false,
                             QSize(800, 600), nullptr, nullptr);
}

GenericFieldList *GoProHero4Camera::settingsPage() const
{
    return page->fields();
}

void GoProHero4Camera::settingValueChanged(const QString &id, int value)
{
    // The raw pointer is borrowed for the length of this call; ownership stays with the pointer
    // that findSetting returns.
    recordValueChanged(impl->findSetting(id).get(), id, value);
}

void GoProHero4Camera::recordValueChanged(GoProSetting *record, const QString &id, int value)
{
    page->recordValueChanged(record, id, value);
}

void GoProHero4Camera::setBatteryBars(int bars)
{
    // Three bars are full: 2 gives about 66.7 percent, 3 gives 100, and a higher number is capped
    // at 100 as well.
    update_batteryLevel(float(qMin(bars, 3) * 100.0 / 3.0));
}

void GoProHero4Camera::setLocateActive(bool active)
{
    impl->locateActive = active;
}

// ---- pairing

void GoProHero4Camera::startPairing()
{
    pairing->startPairing();
}

void GoProHero4Camera::pairCameraInternal(const PairingCallback &callback, bool withProgress, ProgressObject *progress,
                                          const QVariantMap &parameters)
{
    pairing->pairCameraInternal(callback, withProgress, progress, parameters);
}

QString GoProHero4Camera::pairingCanceledText()
{
    return pairingCanceledMessage();
}

QString GoProHero4Camera::errorTitle()
{
    return tr("Error");
}

// ---- media

// The Black models from the HERO5 on shoot RAW photos; the camera deletes a
// photo's twin with it, so a twin never listed is lost with its photo.
bool GoProHero4Camera::shootsRaw(CameraModel::ModelId model)
{
    return model == CameraModel::GoPro_Hero_5 || model == CameraModel::GoPro_Hero_6
           || model == CameraModel::GoPro_Hero_7;
}

// What the camera says it is counts: a camera added under another model's
// entry is still the camera it is. The entry's model only stands in while
// the camera has said nothing.
bool GoProHero4Camera::shootsRaw(const QString &describedModel)
{
    // Built once and reused. The anchors require the whole name: "HERO5 Black" and "HERO10 Black"
    // match with 5 and 10, "HERO4 Black" matches but is below the limit, and "HERO5 Session" does
    // not match.
    static const QRegularExpression blackModel(QStringLiteral("^HERO(\\d+) Black$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = blackModel.match(describedModel.trimmed());
    return match.hasMatch() && match.captured(1).toInt() >= 5;
}

bool GoProHero4Camera::camerasShootsRaw() const
{
    return describedModel.trimmed().isEmpty() ? shootsRaw(modelId()) : shootsRaw(describedModel);
}

AbstractMediaManager *GoProHero4Camera::createMediaManager()
{
    auto *manager = new GoProMediaManager(this, this);
    manager->update_cameraPort(m_mediaPort);
    manager->setCheckRemoteFiles(camerasShootsRaw());
    // The manager reaches the camera's list and delete requests through these functions. They
    // capture this object, so the manager must not use them after the camera is gone.
    AbstractMediaManager::CameraFileAccess access;
    access.readList = [this](const CommandCallback &callback) { readMediaList(callback); };
    access.deleteFile = [this](const QString &directory, const QString &filename, const CommandCallback &callback) {
        deleteMediaFile(directory, filename, callback);
    };
    manager->setFileAccess(access);
    return manager;
}

void GoProHero4Camera::whenMediaListComplete(const std::function<void()> &then)
{
    // The manager is created if needed. One that is not a GoProMediaManager has no check of remote
    // files to wait for, so the base class decides.
    if (auto *manager = qobject_cast<GoProMediaManager *>(ensureMediaManager()))
        manager->whenRemoteFilesChecked(then);
    else
        AbstractCamera::whenMediaListComplete(then);
}

// Creates the manager on first use. Code that should only affect an existing one, such as
// forgetMedia or update_mediaPort, tests the member instead of calling this.
AbstractMediaManager *GoProHero4Camera::ensureMediaManager()
{
    if (!mediaManager)
        mediaManager = createMediaManager();
    return mediaManager;
}

void GoProHero4Camera::refreshMediaItems(const CommandCallback &callback, bool loadThumbnails)
{
    // The list shown stays until the new one has been read: a refresh that
    // fails keeps it. A refresh started after this one supersedes it: only
    // the newest reply fills the list, so two quick refreshes never list the
    // card twice.
    const quint64 refresh = ++mediaListGeneration;
    readMediaList([this, refresh, callback, loadThumbnails](AppConstants::CommandResult transfer,
                                                            const QString &problem, const QByteArray &reply) {
        // An error page or a cut reply may still read as a list.
        if (refresh != mediaListGeneration || transfer != AppConstants::CR_Success) {
            // A superseded refresh is reported as an error with its own text, even if its transfer
            // went well, so each caller gets an answer while the list is filled once. A disconnect
            // supersedes a running refresh too.
            if (callback)
                callback(AppConstants::CR_Error, refresh != mediaListGeneration ? supersededListText() : problem,
                         reply);
            return;
        }
        ensureMediaManager()->parseListReply(reply, callback, loadThumbnails);
    });
}

void GoProHero4Camera::readMediaList(const CommandCallback &callback)
{
    // Bypasses sendHttpRequest because the list needs its own size limit and time-out. The fixed
    // path needs no encoding. Both refreshMediaItems and the manager's readList function come
    // through here.
    sendSocketRequest(QStringLiteral("/gp/gpMediaList"), quint16(m_cameraPort), MediaListTimeoutMs, callback,
                      QVariantMap(), AbstractDownloader::TimeoutRule::SinceLastBytes, MaxMediaListBytes);
}

// The delete rules confirm the file before its delete is sent.
void GoProHero4Camera::deleteMediaItem(MediaItem *item, const CommandCallback &callback)
{
    ensureMediaManager()->deleteFromCamera(item, callback);
}

void GoProHero4Camera::deleteMediaItems(const QList<MediaItem *> &items, std::shared_ptr<bool> canceled,
                                        const MediaDeleteCallback &done)
{
    ensureMediaManager()->deleteRules()->deleteChosen(items, {}, std::move(canceled), done);
}

void GoProHero4Camera::deleteMediaFile(const QString &directory, const QString &filename,
                                       const CommandCallback &callback)
{
    // Names from the camera's media list are outside input: each travels as
    // one encoded value, so neither can reach another folder or command.
    auto usable = [](const QString &name) {
        // Percent-encoding leaves dots as they are, so "." and ".." would survive it and have to
        // be refused by name.
        return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
    };
    if (!usable(directory) || !usable(filename)) {
        respondLater(callback, AppConstants::CR_Error, tr("The file name is not valid."));
        return;
    }
    // The slash between the two values is the only plain one; a slash inside a name travels as
    // "%2F". Both values go into one arg call, since with chained calls the "%2" of such an escape
    // would be taken for the second placeholder.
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
    // Read from the settings at each call, so the connection error text shows the current value;
    // the constructor copies it once into the Wifi parameters.
    return GlobalSettings::instance()->goproDefaultWifiPassword();
}
