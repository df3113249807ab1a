/*
 * Plays a camera on the network: control and media servers over HTTP, pairing over HTTPS, a UDP
 * port for wake packets and optionally a video stream. start() derives the initial state from the
 * camera's JSON self-description, loads the card and opens the sockets. For a request,
 * acceptRequest() logs it and picks a fault to play, handleRequest() routes it to a handler that
 * changes m_state or m_card and makes the reply, and requestFinished() completes the log entry and
 * rewrites the state file. Sleep sits across all this: the servers then refuse, while the wake
 * socket keeps listening.
 */
#include "camerasimulator.h"

#include "simfiles.h"
#include "simstream.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>

#include <algorithm>

namespace {
// Ends with a slash, so what remains of a target after it starts without one, as in "setting/2/9"
// or "command/shutter?p=1".
const QByteArray controlPrefix = "/gp/gpControl/";

// The status ids of a HERO4 Black, for self-descriptions without a status catalogue.
const QVector<int> defaultStatusIds = {1, 2, 3, 4, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24,
                                       26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
                                       44, 45, 46, 47, 48, 49, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65,
                                       66, 67};

// Urls a camera answers even where its self-description leaves them out or empty.
const QList<QPair<QString, QString>> builtInCommandUrls = {
    {"GPCAMERA_SHUTTER", "/command/shutter"},
    {"GPCAMERA_MODE", "/command/mode"},
    {"GPCAMERA_SUBMODE", "/command/sub_mode"},
    {"GPCAMERA_POWER_ID", "/command/system/sleep"},
    {"GPCAMERA_TAG_MOMENT", "/command/storage/tag_moment"},
    {"GPCAMERA_LOCATE_ID", "/command/system/locate"},
    {"GPCAMERA_DELETE_FILE_ID", "/command/storage/delete"},
    {"GPCAMERA_DELETE_LAST_FILE_ID", "/command/storage/delete/last"},
    {"GPCAMERA_DELETE_ALL_FILES_ID", "/command/storage/delete/all"},
    {"GPCAMERA_SET_DATE_AND_TIME_ID", "/command/setup/date_time"},
    {"GPCAMERA_NETWORK_NAME_ID", "/command/wireless/ap/ssid"},
    {"GPCAMERA_WIRELESS_PAIRING_COMPLETE", "/command/wireless/pair/complete"},
    {"GPCAMERA_VIDEO_PROTUNE_RESET_TO_DEFAULT", "/command/video/protune/reset"},
    {"GPCAMERA_PHOTO_PROTUNE_RESET_TO_DEFAULT", "/command/photo/protune/reset"},
    {"GPCAMERA_MULTISHOT_PROTUNE_RESET_TO_DEFAULT", "/command/multi_shot/protune/reset"},
};

// A '+' stays a plus sign; just %XX sequences are decoded.
QString decoded(const QByteArray &value)
{
    return QUrl::fromPercentEncoding(value);
}

// "%12%03%05%0e%07%09" (year - 2000, month, day, hour, minute, second).
QDateTime parseCameraDate(const QByteArray &value)
{
    // The text begins with '%', so six values split into seven parts with an empty one in front.
    const QList<QByteArray> parts = value.split('%');
    if (parts.size() != 7 || !parts[0].isEmpty())
        return QDateTime();
    int n[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        n[i] = parts[i + 1].toInt(&ok, 16);
        if (!ok || parts[i + 1].size() != 2)
            return QDateTime();
    }
    // "%12%03%05%0e%07%09" gives 2018-03-05 14:07:09. A date that does not exist makes the result
    // invalid, which handleCommand() answers with 400.
    return QDateTime(QDate(2000 + n[0], n[1], n[2]), QTime(n[3], n[4], n[5]));
}

// The inverse of parseCameraDate(): 14:07:09 on 2018-03-05 becomes "%12%03%05%0e%07%09". Two hex
// digits hold the years 2000 to 2255.
QByteArray cameraDateText(const QDateTime &t)
{
    const int n[6] = {t.date().year() - 2000, t.date().month(), t.date().day(),
                      t.time().hour(), t.time().minute(), t.time().second()};
    QByteArray text;
    for (int v : n)
        text += '%' + QByteArray::number(v, 16).rightJustified(2, '0');
    return text;
}

// The object in numeric key order, as a camera writes it (QJsonObject would sort "10" before "2").
QByteArray numericObject(const QMap<int, QJsonValue> &values)
{
    QByteArray out = "{";
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (out.size() > 1)
            out += ',';
        // QJsonDocument writes only arrays and objects at the top level, so the value is wrapped
        // in an array and the brackets are cut off again: 5 becomes "[5]" and then "5". Strings
        // get their JSON escaping this way.
        const QByteArray value = QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact);
        out += '"' + QByteArray::number(it.key()) + "\":" + value.mid(1, value.size() - 2);
    }
    return out + '}';
}

// Either error is empty and both certificate and key are usable, or error says why they are not.
struct TlsFiles
{
    QSslCertificate certificate;
    QSslKey key;
    QString error;
};

// One self-signed certificate per process, made with the openssl tool.
const TlsFiles &tlsFiles()
{
    // Runs on the first call and blocks until openssl ends, at most 30 seconds. A failure is kept
    // as well: later calls return the same error without another try.
    static const TlsFiles files = [] {
        TlsFiles f;
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-subj", "/CN=10.5.5.9",
                       "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            f.error = QStringLiteral("openssl could not make a certificate: %1")
                          .arg(QString::fromLocal8Bit(openssl.readAllStandardError()).trimmed());
            return f;
        }
        // Both files are read into memory here because the temporary directory is deleted when the
        // lambda returns.
        QFile cert(dir.filePath("cert.pem")), key(dir.filePath("key.pem"));
        cert.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        f.certificate = QSslCertificate(cert.readAll(), QSsl::Pem);
        f.key = QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem);
        if (f.certificate.isNull() || f.key.isNull())
            f.error = QStringLiteral("the generated certificate cannot be read");
        return f;
    }();
    return files;
}
} // namespace

CameraSimulator::CameraSimulator(QObject *parent) : QObject(parent)
{
}

// The servers and sockets must go while the card and the log still exist. Left to QObject, the
// children would be deleted after this class's members are gone.
CameraSimulator::~CameraSimulator()
{
    stop();
}

// Can be called again at any time, as it stops a running simulation first. The request log and the
// fault rules carry over to the new run; state and card are made afresh. On failure it returns
// false with the reason in *error, and no server stays open.
bool CameraSimulator::start(const Options &options, QString *error)
{
    // Lets callers pass a null error while the code below writes to err freely.
    QString dummy;
    QString &err = error ? *error : dummy;
    stop();
    m_options = options;
    m_clock.start();
    if (!readSelfDescription(&err))
        return false;
    // Without a media directory the camera starts with an empty card.
    m_card.clear();
    if (!options.mediaDir.isEmpty() && !m_card.load(options.mediaDir, &err))
        return false;
    if (!options.logFile.isEmpty()) {
        m_logFile.setFileName(options.logFile);
        // Append mode keeps the lines of earlier runs.
        if (!m_logFile.open(QIODevice::WriteOnly | QIODevice::Append)) {
            err = QStringLiteral("cannot write the log %1").arg(options.logFile);
            return false;
        }
    }

    m_http = new SimHttpServer(QStringLiteral("http"), this, this);
    m_media = new SimHttpServer(QStringLiteral("media"), this, this);
    m_media->setAlwaysClose(false);
    // From here on something may be listening, so each failure also stops everything. The callers
    // put their message together first, since stop() deletes the server whose errorString() they
    // quote.
    auto fail = [&](const QString &what) {
        err = what;
        stop();
        return false;
    };
    if (!m_http->listenOn(options.address, options.httpPort))
        return fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(options.address.toString()).arg(options.httpPort).arg(m_http->errorString()));
    if (!m_media->listenOn(options.address, options.mediaPort))
        return fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(options.address.toString()).arg(options.mediaPort).arg(m_media->errorString()));
    // The openssl tool is needed only when HTTPS is asked for.
    if (options.https) {
        if (!setupTls(&err))
            return fail(err);
        if (!m_https->listenOn(options.address, options.httpsPort))
            return fail(QStringLiteral("cannot listen on %1:%2: %3")
                            .arg(options.address.toString()).arg(options.httpsPort).arg(m_https->errorString()));
    }
    m_wol = new QUdpSocket(this);
    if (!m_wol->bind(options.address, options.wolPort))
        return fail(QStringLiteral("cannot bind UDP %1:%2: %3")
                        .arg(options.address.toString()).arg(options.wolPort).arg(m_wol->errorString()));
    connect(m_wol, &QUdpSocket::readyRead, this, &CameraSimulator::readWakePackets);
    if (options.stream) {
        auto *socket = new QUdpSocket(this);
        if (!socket->bind(options.address, options.keepAlivePort))
            return fail(QStringLiteral("cannot bind UDP %1:%2: %3")
                            .arg(options.address.toString()).arg(options.keepAlivePort).arg(socket->errorString()));
        // A target port of 0 means the port number the keep-alive socket is bound to. localPort()
        // gives the real number even where the system was left to choose it.
        const quint16 target = options.streamTargetPort ? options.streamTargetPort : socket->localPort();
        m_stream = new SimStream(socket, target, options.keepAliveTimeoutMs, this);
        // With the stream as its parent the socket is deleted along with it in stop(), and
        // keepAlivePort() can find it as a child.
        socket->setParent(m_stream);
        connect(m_stream, &SimStream::streamingChanged, this, &CameraSimulator::streamStateChanged);
        connect(socket, &QUdpSocket::readyRead, this, [this, socket] {
            // One readyRead can stand for several datagrams, so the queue is emptied.
            while (socket->hasPendingDatagrams()) {
                const QNetworkDatagram d = socket->receiveDatagram();
                SimRequestRecord r;
                r.server = QStringLiteral("stream");
                r.peer = QStringLiteral("%1:%2").arg(d.senderAddress().toString()).arg(d.senderPort());
                r.raw = d.data();
                // record() fills in r.id, which requestFinished() needs to find the entry. There
                // is no reply, hence status 0 and 0 bytes.
                record(r);
                requestFinished(r.id, 0, 0);
                // A sleeping camera still has the datagram in its log but does not let it keep the
                // stream going.
                if (!m_asleep)
                    m_stream->keepAlive(d.data(), d.senderAddress());
            }
        });
    }
    return true;
}

void CameraSimulator::stop()
{
    // The servers' connections report to this object, so they go first.
    delete m_http;
    delete m_media;
    delete m_https;
    delete m_wol;
    delete m_stream;
    // Null pointers make the accessors below return 0 or false and let stop() be called twice.
    m_http = m_media = m_https = nullptr;
    m_wol = nullptr;
    m_stream = nullptr;
    m_logFile.close();
    // Resets the sleep flag directly, without asleepChanged. State, card and log are left alone,
    // so they can be read after the simulation has stopped.
    m_asleep = false;
    m_refusing[Http] = m_refusing[Media] = m_refusing[Https] = false;
}

// Takes the camera's whole identity from one JSON object: the reply it gives, its command urls,
// modes, settings and status ids. A named file takes precedence over the bytes in the options.
// Values read with toVariant() may be numbers or numeric strings.
bool CameraSimulator::readSelfDescription(QString *error)
{
    QByteArray bytes = m_options.selfDescription;
    if (!m_options.selfDescriptionFile.isEmpty()) {
        QFile file(m_options.selfDescriptionFile);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1").arg(m_options.selfDescriptionFile);
            return false;
        }
        bytes = file.readAll();
    }
    // Files saved from cameras may start with a comment line; the reply is the object.
    const int start = bytes.indexOf('{');
    QJsonParseError parseError;
    // Without a '{' the parser still gets the whole input, so that parseError has something to say
    // in the message.
    const QJsonDocument doc = QJsonDocument::fromJson(start < 0 ? bytes : bytes.mid(start), &parseError);
    if (start < 0 || !doc.isObject()) {
        *error = QStringLiteral("the self-description is not a JSON object: %1").arg(parseError.errorString());
        return false;
    }
    // The original bytes are kept for the reply, since writing m_description out again would sort
    // its keys.
    m_selfDescription = bytes.mid(start);
    m_description = doc.object();

    m_commandUrls.clear();
    const QJsonArray commands = m_description.value("commands").toArray();
    for (const QJsonValue &c : commands) {
        const QString key = c.toObject().value("key").toVariant().toString();
        // The first entry of a repeated key counts. A key without a url is stored with an empty
        // one, which lets commandKeyFor() use the built-in url.
        if (!m_commandUrls.contains(key))
            m_commandUrls.insert(key, c.toObject().value("url").toVariant().toString());
    }

    m_state = State();
    m_state.clock = QDateTime::currentDateTime();
    m_clockSetAtMs = 0;
    m_modeValues.clear();
    m_lastSubMode.clear();
    m_rawSettings.clear();
    QMap<int, QVector<int>> optionValues;
    const QJsonArray modes = m_description.value("modes").toArray();
    for (const QJsonValue &m : modes) {
        const int modeValue = m.toObject().value("value").toInt();
        m_modeValues.append(modeValue);
        const QJsonArray settings = m.toObject().value("settings").toArray();
        for (const QJsonValue &s : settings) {
            const int id = s.toObject().value("id").toVariant().toInt();
            const QJsonArray options = s.toObject().value("options").toArray();
            // The same setting can be listed under several modes; the first listing that has
            // options decides its values and start.
            if (optionValues.contains(id) || options.isEmpty())
                continue;
            QVector<int> &values = optionValues[id];
            for (const QJsonValue &o : options)
                values.append(o.toObject().value("value").toVariant().toInt());
            // The first option is the provisional start; settleStartingSettings() may move it.
            m_state.settings.insert(id, values.first());
            // The photo mode's RAW switches ("single_raw", "night_raw"); a
            // camera comes with them off.
            const QString segment = s.toObject().value("path_segment").toString();
            if (modeValue == 1 && segment.endsWith(QLatin1String("raw"), Qt::CaseInsensitive)) {
                m_rawSettings.append(id);
                // 0 is taken only if the camera offers it; otherwise the first option stays.
                if (values.contains(0))
                    m_state.settings.insert(id, 0);
            }
        }
    }
    // The camera starts in the first mode listed, or in 0 if there is none.
    m_state.mode = m_modeValues.value(0, 0);
    // Has to follow the loop, because the filters compare against the values of all settings.
    settleStartingSettings(optionValues);

    m_statusIds.clear();
    const QJsonArray groups = m_description.value("status").toObject().value("groups").toArray();
    for (const QJsonValue &g : groups) {
        const QJsonArray fields = g.toObject().value("fields").toArray();
        for (const QJsonValue &f : fields) {
            const int id = f.toObject().value("id").toInt();
            if (!m_statusIds.contains(id))
                m_statusIds.append(id);
        }
    }
    // Keeps the list from being empty, which the padding in statusReply() relies on: its text
    // begins with a comma and needs an entry before it.
    if (m_statusIds.isEmpty())
        m_statusIds = defaultStatusIds;
    std::sort(m_statusIds.begin(), m_statusIds.end());
    return true;
}

// The server is created after the certificate is known to be good, so m_https stays null on
// failure. start() lets it listen afterwards, when its TLS data is already set.
bool CameraSimulator::setupTls(QString *error)
{
    const TlsFiles &tls = tlsFiles();
    if (!tls.error.isEmpty()) {
        *error = tls.error;
        return false;
    }
    m_https = new SimHttpServer(QStringLiteral("https"), this, this);
    m_https->setAlwaysClose(false);
    m_https->setTls(tls.certificate, tls.key);
    return true;
}

// The port getters return 0 while their server or socket does not exist.
quint16 CameraSimulator::httpPort() const { return m_http ? m_http->boundPort() : 0; }
quint16 CameraSimulator::mediaPort() const { return m_media ? m_media->boundPort() : 0; }
quint16 CameraSimulator::httpsPort() const { return m_https ? m_https->boundPort() : 0; }
quint16 CameraSimulator::wolPort() const { return m_wol ? m_wol->localPort() : 0; }

quint16 CameraSimulator::keepAlivePort() const
{
    // Finds the socket through the parent that start() gave it; if the socket moved elsewhere,
    // findChild() would return null here.
    return m_stream ? m_stream->findChild<QUdpSocket *>()->localPort() : 0;
}

QList<SimRequestRecord> CameraSimulator::requestsTo(const QByteArray &path, const QString &server) const
{
    return simRequestsTo(m_log, path, server);
}

QList<QByteArray> CameraSimulator::requestTargets(const QString &server) const
{
    return simRequestTargets(m_log, server);
}

// One compact object to a line, unfinished requests included.
QByteArray CameraSimulator::requestLogJsonLines() const
{
    QByteArray out;
    for (const SimRequestRecord &r : m_log)
        out += QJsonDocument(r.toJson()).toJson(QJsonDocument::Compact) + '\n';
    return out;
}

// Ids keep counting on. A request still running when the log is cleared is no longer found by
// requestFinished(), which then writes neither a log line nor the state file.
void CameraSimulator::clearRequests()
{
    m_log.clear();
}

// Writes id and time into the caller's record before appending it, so the caller can pass the id
// to requestFinished() later. The log holds a copy: changes to the caller's record after this do
// not reach it.
void CameraSimulator::record(SimRequestRecord &request)
{
    request.id = m_nextId++;
    request.receivedMs = now();
    m_log.append(request);
    emit requestReceived(request);
}

SimFault CameraSimulator::acceptRequest(SimRequestRecord &request)
{
    record(request);
    // The first matching rule wins, and setFault() puts new rules in front. A rule with times 2
    // serves two requests; then it stands at 0 and is passed over, so an older rule for the same
    // path applies again. A negative count is not used up.
    for (FaultRule &rule : m_faults) {
        if (rule.fault.times == 0 || (!rule.server.isEmpty() && rule.server != request.server))
            continue;
        const QByteArray p = rule.path.toLatin1();
        const bool match = p.endsWith('*') ? request.target.startsWith(p.left(p.size() - 1))
                                           : (request.target == p || request.path == p);
        if (!match)
            continue;
        if (rule.fault.times > 0)
            --rule.fault.times;
        return rule.fault;
    }
    return SimFault();
}

// Called once the outcome of a request is known. An id that is not in the log is ignored.
void CameraSimulator::requestFinished(quint64 id, int status, qint64 bytesSent)
{
    // Searched from the end, where recent requests are.
    for (int i = m_log.size() - 1; i >= 0; --i) {
        if (m_log[i].id != id)
            continue;
        m_log[i].finishedMs = now();
        m_log[i].status = status;
        m_log[i].bytesSent = bytesSent;
        if (m_logFile.isOpen()) {
            m_logFile.write(QJsonDocument(m_log[i].toJson()).toJson(QJsonDocument::Compact) + '\n');
            // Lets another process read the line at once.
            m_logFile.flush();
        }
        // The handlers have done their work by now, so the file shows the state after this
        // request.
        writeStateFile();
        return;
    }
}

// One "name=value" per line, such as "mode=0", "setting.69=2" or
// "file.100GOPRO/GOPR0001.JPG=5120".
QByteArray CameraSimulator::stateText() const
{
    QByteArray text = "mode=" + QByteArray::number(m_state.mode) + "\nsub_mode=" + QByteArray::number(m_state.subMode)
        + "\nrecording=" + QByteArray::number(m_state.recording ? 1 : 0)
        + "\nphotos=" + QByteArray::number(m_card.photoCount()) + "\nvideos=" + QByteArray::number(m_card.videoCount())
        + '\n';
    for (auto it = m_state.settings.constBegin(); it != m_state.settings.constEnd(); ++it)
        text += "setting." + QByteArray::number(it.key()) + '=' + QByteArray::number(it.value()) + '\n';
    // Every file on the card with its size, so a road can tell a download's
    // size and a deletion from the camera's side.
    const QList<SimCard::File> files = m_card.files();
    for (const SimCard::File &f : files)
        text += "file." + f.directory.toUtf8() + '/' + f.name.toUtf8() + '=' + QByteArray::number(f.size) + '\n';
    return text;
}

// Replaced whole, so a reader never sees half a state.
void CameraSimulator::writeStateFile() const
{
    if (m_options.stateFile.isEmpty())
        return;
    // QSaveFile writes to a temporary file and puts it in place at commit(); without commit() the
    // old file stays. A failure is reported as a warning and the simulation goes on.
    QSaveFile file(m_options.stateFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(stateText()) < 0 || !file.commit())
        qWarning("camera-sim: cannot write the state file %s", qPrintable(m_options.stateFile));
}

void CameraSimulator::setFault(const QString &path, const SimFault &fault, const QString &server)
{
    m_faults.prepend({path, server, fault});
}

void CameraSimulator::setFileFault(const QString &directory, const QString &name, const SimFault &fault)
{
    setFault(QStringLiteral("/videos/DCIM/%1/%2").arg(directory, name), fault, QStringLiteral("media"));
}

// The rule holds the path together with its query, so it applies when the target reads exactly
// like this: slash unencoded and no further query item.
void CameraSimulator::setThumbnailFault(const QString &directory, const QString &name, const SimFault &fault)
{
    setFault(QStringLiteral("/gp/gpMediaMetadata?p=%1/%2").arg(directory, name), fault, QStringLiteral("media"));
}

void CameraSimulator::clearFaults()
{
    m_faults.clear();
}

// The wish is stored apart from sleep, so a port set to refuse still refuses after the camera has
// slept and woken. stop() clears it.
void CameraSimulator::setRefusing(Server server, bool refusing)
{
    m_refusing[server] = refusing;
    applyRefusing();
}

// A sleeping camera refuses everything; awake, each port refuses as the test asked.
void CameraSimulator::applyRefusing()
{
    // The order must match the Server values, as i also indexes m_refusing. Entries are null while
    // a server is not running.
    SimHttpServer *servers[] = {m_http, m_media, m_https};
    for (int i = 0; i < 3; ++i) {
        if (servers[i])
            servers[i]->setRefusing(m_asleep || m_refusing[i]);
    }
}

// Setting the present state again does nothing and emits nothing. Falling asleep ends a recording,
// which still lands on the card, and stops the stream; waking cancels a pending shutdown.
void CameraSimulator::setAsleep(bool asleep)
{
    if (asleep == m_asleep)
        return;
    // Must be set first, because applyRefusing() reads it.
    m_asleep = asleep;
    applyRefusing();
    if (asleep) {
        if (m_state.recording)
            stopRecording();
        if (m_stream)
            m_stream->stop();
    } else {
        m_state.shutdownPending = false;
    }
    emit asleepChanged(asleep);
}

// Logs each datagram and acts on valid wake packets. Waking a camera that is awake still raises
// the count and emits wakeReceived.
void CameraSimulator::readWakePackets()
{
    while (m_wol->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_wol->receiveDatagram();
        const QByteArray data = d.data();
        SimRequestRecord r;
        r.server = QStringLiteral("wol");
        r.peer = QStringLiteral("%1:%2").arg(d.senderAddress().toString()).arg(d.senderPort());
        r.raw = data;
        record(r);
        requestFinished(r.id, 0, 0);
        // A magic packet is six bytes 0xff and then one MAC address 16 times: 6 + 16 * 6 = 102
        // bytes.
        bool magic = data.size() == 102 && data.startsWith(QByteArray(6, char(0xff)));
        // Compares copies 2 to 16 with the first, which starts at byte 6; i = 15 looks at bytes 96
        // to 101.
        for (int i = 1; magic && i < 16; ++i)
            magic = data.mid(6 + i * 6, 6) == data.mid(6, 6);
        if (!magic)
            continue;
        // Twelve lower-case hex digits without separators. The address is recorded, not compared
        // with apMac().
        m_lastWakeMac = data.mid(6, 6).toHex();
        ++m_wakeCount;
        setAsleep(false);
        emit wakeReceived(m_lastWakeMac);
    }
}

QString CameraSimulator::apMac() const
{
    return m_description.value("info").toObject().value("ap_mac").toVariant().toString();
}

// Whole seconds, and 0 when not recording, so it has to be read before the recording flag is
// cleared.
int CameraSimulator::recordingSeconds() const
{
    return m_state.recording ? int(m_recordingTimer.elapsed() / 1000) : 0;
}

// Builds the status values from the current state each time, so counters and clock are up to date.
// An id without a case below is reported as 0.
QJsonObject CameraSimulator::statusObject() const
{
    const QJsonObject info = m_description.value("info").toObject();
    // The camera's clock runs on from the moment it was set.
    const QDateTime clock = m_state.clock.addMSecs(now() - m_clockSetAtMs);
    QJsonObject status;
    for (int id : m_statusIds) {
        QJsonValue v = 0;
        switch (id) {
        case 1: v = 1; break;
        case 2: v = m_state.batteryLevel; break;
        case 8: v = m_state.busy ? 1 : 0; break;
        case 10: v = m_state.recording ? 1 : 0; break;
        case 13: v = recordingSeconds(); break;
        case 17: v = 1; break;
        case 30: v = info.value("ap_ssid").toString(); break;
        case 31: v = 1; break;
        case 34: v = m_state.remainingPhotos; break;
        // Falls while a recording runs; stopRecording() makes the loss permanent.
        case 35: v = qMax(0, m_state.remainingVideoSeconds - recordingSeconds()); break;
        case 38: v = m_card.photoCount(); break;
        case 39: v = m_card.videoCount(); break;
        case 40: v = QString::fromLatin1(cameraDateText(clock)); break;
        case 43: v = m_state.mode; break;
        case 44: v = m_state.subMode; break;
        case 45: v = m_state.locate ? 1 : 0; break;
        // Ids 46, 47 and 48 map to the indices 0, 1 and 2 that handleCommand() sets on a protune
        // reset.
        case 46: case 47: case 48: v = m_state.protuneDefault[id - 46]; break;
        case 54: v = double(m_state.remainingSpaceKb); break;
        case 56: v = 4; break;
        // Milliseconds since midnight UTC: 14:07:09 gives 50829000.
        case 57: v = double(clock.toMSecsSinceEpoch() % 86400000); break;
        case 58: v = m_state.hilights; break;
        case 60: v = 500; break;
        case 69: v = 1; break;
        case 70: v = m_state.batteryPercent; break;
        default: break;
        }
        status.insert(QString::number(id), v);
    }
    // Applied last, so an override replaces a computed value, and it can add an id the camera does
    // not list.
    for (auto it = m_state.statusOverrides.constBegin(); it != m_state.statusOverrides.constEnd(); ++it)
        status.insert(QString::number(it.key()), it.value());
    return status;
}

// Writes the reply by hand to keep numeric key order, and can stretch it to the size asked for in
// statusReplyBytes.
QByteArray CameraSimulator::statusReply() const
{
    QMap<int, QJsonValue> status, settings;
    const QJsonObject object = statusObject();
    // The QJsonObject is sorted by text; copying it to a map with int keys restores numeric order.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        status.insert(it.key().toInt(), it.value());
    for (auto it = m_state.settings.constBegin(); it != m_state.settings.constEnd(); ++it)
        settings.insert(it.key(), it.value());
    const QByteArray head = "{\"status\":";
    QByteArray statusText = numericObject(status);
    const QByteArray rest = ",\"settings\":" + numericObject(settings)
        + (m_options.reportShutdownState || m_state.shutdownPending
               ? ",\"state\":{\"shutdown_pending\":" + QByteArray(m_state.shutdownPending ? "1" : "0") + "}"
               : QByteArray())
        + '}';
    // The padding goes at the status object's end: entries ,"N":0 from id
    // 10000 on, while there is room for one more after them, whose text
    // value ,"N":"x..." makes up the rest.
    const int missing = m_options.statusReplyBytes - int(head.size() + statusText.size() + rest.size());
    auto key = [](int id) { return ",\"" + QByteArray::number(id) + "\":"; };
    int id = 10000;
    // The shortest padding is an empty text, ,"10000":"", of 11 bytes. With less room, or none
    // asked for, the reply stays as it is.
    if (missing >= key(id).size() + 2) {
        QByteArray padding;
        padding.reserve(missing);
        // With 35 bytes missing, two 10-byte entries fit (35 and 25 are at least 21), leaving 15.
        // The last entry takes 9 for its key, 2 for quotes and 4 times 'x', which makes exactly
        // 35.
        while (missing - padding.size() >= key(id).size() + 1 + key(id + 1).size() + 2)
            padding += key(id++) + '0';
        const QByteArray last = key(id);
        padding += last + '"' + QByteArray(missing - padding.size() - last.size() - 2, 'x') + '"';
        // Goes in front of the closing brace of the status object.
        statusText.insert(statusText.size() - 1, padding);
    }
    return head + statusText + rest;
}

// HTTPS serves pairing alone. The two plain servers share one set of paths, so media can be
// fetched from either port. The exact control paths are tested before the prefix, because they
// begin with it and would otherwise end up as unknown commands.
SimReply CameraSimulator::handleRequest(const SimRequestRecord &request)
{
    if (request.server == QLatin1String("https"))
        return handlePairing(request);
    if (request.method != "GET" && request.method != "HEAD")
        return SimReply::json("{}", 400);
    if (request.path == "/gp/gpControl" || request.path == "/gp/gpControl/") {
        const QByteArray auth = request.header("Authentication");
        // The middle step of pairing: a client proves that it received the password from "start".
        // A header that does not match changes nothing, and the self-description is sent in either
        // case.
        if (!auth.isEmpty() && m_pairingStep == PairingStarted
            && auth == "Digest: " + m_pairingPassword.toUtf8())
            m_pairingStep = PairingAuthorised;
        return SimReply::json(m_selfDescription);
    }
    if (request.path == "/gp/gpControl/status")
        return SimReply::json(statusReply());
    if (request.path.startsWith(controlPrefix))
        return handleControl(request);
    return handleMedia(request);
}

// Finds the command whose url fits the target, here given without the control prefix, or returns
// an empty string. The camera's own urls come first; a built-in url stands in where the camera
// gives none for that key.
QString CameraSimulator::commandKeyFor(const QByteArray &rest) const
{
    const int q = rest.indexOf('?');
    const QString path = QString::fromLatin1(q < 0 ? rest : rest.left(q));
    const QString full = QString::fromLatin1(rest);
    auto matches = [&](QString url) {
        if (url.startsWith('/'))
            url.remove(0, 1);
        if (url.isEmpty())
            return false;
        // A url with a query must match up to an '&' or the end, so "a?p=1" fits "a?p=1&q=2" but
        // not "a?p=12". A url without one is compared with the path alone, whatever the query.
        return url.contains('?') ? (full == url || full.startsWith(url + '&')) : path == url;
    };
    for (auto it = m_commandUrls.constBegin(); it != m_commandUrls.constEnd(); ++it) {
        if (matches(it.value()))
            return it.key();
    }
    for (const auto &builtIn : builtInCommandUrls) {
        if (m_commandUrls.value(builtIn.first).isEmpty() && matches(builtIn.second))
            return builtIn.first;
    }
    return QString();
}

SimReply CameraSimulator::handleControl(const SimRequestRecord &request)
{
    const QByteArray rest = request.target.mid(controlPrefix.size());
    if (request.path == "/gp/gpControl/execute" && request.queryValue("p1") == "gpStream") {
        if (!m_stream)
            return SimReply::notFound();
        const QByteArray c1 = request.queryValue("c1");
        // Stream data goes to the host that asked. Cutting off only the last ':' part, the port,
        // leaves an IPv6 address whole.
        if (c1 == "restart" || c1 == "start")
            m_stream->startRequested(QHostAddress(request.peer.section(':', 0, -2)));
        else if (c1 == "stop")
            m_stream->stop();
        else
            return SimReply::json("{}", 400);
        return SimReply::json("{}");
    }
    if (rest.startsWith("setting/"))
        return handleSetting(rest);
    const QString key = commandKeyFor(rest);
    if (key.isEmpty())
        return SimReply::notFound();
    return handleCommand(key, request);
}

// Takes "setting/<id>/<value>". Missing parts read as empty and fail the number check. The id must
// be one the camera has; the value is stored as sent.
SimReply CameraSimulator::handleSetting(const QByteArray &rest)
{
    const QList<QByteArray> parts = rest.split('/');
    bool idOk = false, valueOk = false;
    const int id = parts.value(1).toInt(&idOk);
    const int value = parts.value(2).toInt(&valueOk);
    if (parts.size() != 3 || !idOk || !valueOk || !m_state.settings.contains(id))
        return SimReply::json("{}", 403);
    m_state.settings[id] = value;
    // The sub-mode settings of video, photo and multi-shot follow the current mode.
    if (id >= 68 && id <= 70 && m_state.mode == id - 68)
        m_state.subMode = value;
    return SimReply::json("{}");
}

// Applies a command to the state. A key from the self-description that no branch handles falls
// through to the plain "{}" reply, so clients can send it without an error.
SimReply CameraSimulator::handleCommand(const QString &key, const SimRequestRecord &request)
{
    const QByteArray p = request.queryValue("p");
    if (key == "GPCAMERA_SHUTTER") {
        if (p != "1" && p != "0")
            return SimReply::json("{}", 400);
        shutter(p == "1");
    } else if (key == "GPCAMERA_MODE") {
        bool ok = false;
        const int mode = p.toInt(&ok);
        if (!ok || !m_modeValues.contains(mode))
            return SimReply::json("{}", 403);
        // Going back to a mode restores the sub-mode last set there, or 0 on the first visit.
        setMode(mode, m_lastSubMode.value(mode, 0));
    } else if (key == "GPCAMERA_SUBMODE") {
        bool modeOk = false, subOk = false;
        const int mode = request.queryValue("mode").toInt(&modeOk);
        const int sub = request.queryValue("sub_mode").toInt(&subOk);
        if (!modeOk || !subOk || !m_modeValues.contains(mode) || sub < 0)
            return SimReply::json("{}", 403);
        setMode(mode, sub);
    } else if (key == "GPCAMERA_POWER_ID" || key == "GPCAMERA_SLEEP") {
        // The flag shows in the status reply right away, while the camera goes on answering until
        // the delay is over.
        m_state.shutdownPending = true;
        QTimer::singleShot(m_options.sleepDelayMs, this, &CameraSimulator::goToSleep);
    } else if (key == "GPCAMERA_TAG_MOMENT") {
        ++m_state.hilights;
    } else if (key == "GPCAMERA_LOCATE_ID") {
        if (p != "1" && p != "0")
            return SimReply::json("{}", 400);
        m_state.locate = p == "1";
    } else if (key == "GPCAMERA_DELETE_FILE_ID" || key == "GPCAMERA_DELETE_FILE_ID_V2") {
        const QString file = decoded(p);
        // Splits "directory/name" at the first slash; a missing directory gives 404, like a file
        // that is not on the card.
        const int slash = file.indexOf('/');
        if (slash <= 0 || !m_card.remove(file.left(slash), file.mid(slash + 1)))
            return SimReply::notFound();
    } else if (key == "GPCAMERA_DELETE_LAST_FILE_ID") {
        if (!m_card.removeLast())
            return SimReply::notFound();
    } else if (key == "GPCAMERA_DELETE_ALL_FILES_ID") {
        m_card.clear();
    } else if (key == "GPCAMERA_SET_DATE_AND_TIME_ID") {
        const QDateTime t = parseCameraDate(p);
        if (!t.isValid())
            return SimReply::json("{}", 400);
        m_state.clock = t;
        // Both values belong together: statusObject() adds the time passed since this moment to
        // the clock.
        m_clockSetAtMs = now();
    } else if (key == "GPCAMERA_NETWORK_NAME_ID") {
        // The name is required, the password may be absent and is then stored empty.
        if (!request.hasQueryItem("ssid"))
            return SimReply::json("{}", 400);
        m_state.wifiName = decoded(request.queryValue("ssid"));
        m_state.wifiPassword = decoded(request.queryValue("pw"));
    } else if (key == "GPCAMERA_WIRELESS_PAIRING_COMPLETE") {
        if (request.queryValue("success") != "1")
            return SimReply::json("{}", 400);
        m_state.pairedDeviceName = decoded(request.queryValue("deviceName"));
    } else if (key.endsWith("_PROTUNE_RESET_TO_DEFAULT")) {
        // "MULTISHOT" contains neither word and so gets 2.
        const int group = key.contains("VIDEO") ? 0 : key.contains("PHOTO") ? 1 : 2;
        m_state.protuneDefault[group] = 1;
    }
    return SimReply::json("{}");
}

// Pairing takes a "start" with the PIN, which returns a fresh password, then a request for the
// self-description carrying it, then "finish" with the PIN. m_pairingStep records how far a client
// came.
SimReply CameraSimulator::handlePairing(const SimRequestRecord &request)
{
    if (request.path != "/gpPair")
        return SimReply::notFound();
    const QByteArray c = request.queryValue("c");
    const bool pinOk = decoded(request.queryValue("pin")) == m_options.pin;
    if (c == "start") {
        if (!pinOk)
            return SimReply::json("{\"error\":\"wrong pin\"}", 403);
        // A number below 100000000 in hex, so at most seven digits.
        m_pairingPassword = QString::number(QRandomGenerator::global()->generate64() % 100000000, 16);
        m_pairingStep = PairingStarted;
        return SimReply::json(QJsonDocument(QJsonObject{{"password", m_pairingPassword}}).toJson(QJsonDocument::Compact));
    }
    if (c == "finish") {
        // An earlier "start" is enough for "finish"; the step with the password is recorded but
        // not required.
        if (!pinOk || m_pairingStep == PairingIdle)
            return SimReply::json("{\"error\":\"not pairing\"}", 403);
        m_pairingStep = PairingFinished;
        return SimReply::json("{}");
    }
    return SimReply::json("{}", 400);
}

SimReply CameraSimulator::handleMedia(const SimRequestRecord &request)
{
    if (request.path == "/gp/gpMediaList")
        return SimReply::json(m_card.mediaListJson());
    if (request.path == "/gp/gpMediaMetadata") {
        // Decoded first, so the slash may arrive as '/' or as "%2F".
        const QString file = decoded(request.queryValue("p"));
        const int slash = file.indexOf('/');
        const QByteArray thumb = slash > 0 ? m_card.thumbnail(file.left(slash), file.mid(slash + 1)) : QByteArray();
        if (thumb.isEmpty())
            return SimReply::notFound();
        SimReply r;
        r.contentType = "image/jpeg";
        r.body = thumb;
        return r;
    }
    if (request.path.startsWith("/videos/DCIM/"))
        return simCardFileReply(m_card, request);
    return SimReply::notFound();
}

// The one place that changes mode and sub-mode together; it keeps the remembered sub-mode and the
// matching setting in step.
void CameraSimulator::setMode(int mode, int subMode)
{
    // Must come before the mode changes, because stopRecording() looks at the old mode to choose
    // between a video and photos. A new sub-mode within the same mode lets the recording run on.
    if (m_state.recording && mode != m_state.mode)
        stopRecording();
    m_state.mode = mode;
    m_state.subMode = subMode;
    m_lastSubMode[mode] = subMode;
    // The counterpart of the rule in handleSetting(): setMode(2, 1) puts 1 into setting 70, if the
    // camera has it.
    if (mode >= 0 && mode <= 2 && m_state.settings.contains(68 + mode))
        m_state.settings[68 + mode] = subMode;
}

// Photo mode, and sub-mode 0 of mode 2, shoot on the press and ignore the release. Video and the
// other sub-modes of mode 2 record from press to release. A second press while recording, or a
// release without one, does nothing.
void CameraSimulator::shutter(bool pressed)
{
    const bool photoMode = m_state.mode == 1 || (m_state.mode == 2 && m_state.subMode == 0);
    if (photoMode) {
        if (pressed)
            capturePhotos(m_state.mode == 2 ? m_state.burstCount : 1, m_state.mode == 2);
        return;
    }
    if (m_state.mode != 0 && m_state.mode != 2)
        return;
    if (pressed && !m_state.recording) {
        m_state.recording = true;
        m_recordingTimer.start();
    } else if (!pressed && m_state.recording) {
        stopRecording();
    }
}

void CameraSimulator::stopRecording()
{
    // Read before the flag is cleared, after which it would be 0.
    const int seconds = recordingSeconds();
    m_state.recording = false;
    if (m_state.mode == 2) {
        // Mode 2 leaves photos instead of a video: two for each second and at least one, so 5
        // seconds give 10.
        capturePhotos(qMax(1, seconds * 2), true);
        return;
    }
    m_state.remainingVideoSeconds = qMax(0, m_state.remainingVideoSeconds - seconds);
    const QString folder = m_card.captureFolder();
    const QString name = m_card.nextName(QStringLiteral("MP4"));
    const QByteArray content = simRecordedVideoBytes(m_card);
    m_card.addFile(folder, name, content, QDateTime::currentSecsSinceEpoch());
    // Counted in whole units of 1024 bytes, and kept from going below 0.
    m_state.remainingSpaceKb = qMax<qint64>(0, m_state.remainingSpaceKb - content.size() / 1024);
}

void CameraSimulator::capturePhotos(int count, bool burst)
{
    const QString folder = m_card.captureFolder();
    const qint64 when = QDateTime::currentSecsSinceEpoch();
    // Taken once, so that all photos of a burst share their group number.
    const int group = m_card.nextGroupNumber();
    for (int i = 0; i < count; ++i) {
        // The last argument differs from shot to shot, by 37 each.
        const QByteArray jpeg = SimCard::makeJpeg(640, 480, int(when) + i * 37);
        // The third photo of group 7 is "G0070003.JPG"; single photos take the card's next free
        // name.
        const QString name = burst ? QStringLiteral("G%1%2.JPG").arg(group, 3, 10, QLatin1Char('0'))
                                         .arg(i + 1, 4, 10, QLatin1Char('0'))
                                   : m_card.nextName(QStringLiteral("JPG"));
        m_card.addFile(folder, name, jpeg, when);
        m_state.remainingSpaceKb = qMax<qint64>(0, m_state.remainingSpaceKb - jpeg.size() / 1024);
        // RAW twins are made for single photos, not for bursts.
        if (!burst && rawPhotos()) {
            // A RAW twin is several times larger than its photo.
            const QString twin = name.left(name.size() - 4) + QStringLiteral(".GPR");
            m_card.addFile(folder, twin, SimCard::generatedBytes(twin, 0, jpeg.size() * 3 + 1000), when);
        }
    }
    m_state.remainingPhotos = qMax(0, m_state.remainingPhotos - count);
}

// One RAW switch with a value other than 0 is enough.
bool CameraSimulator::rawPhotos() const
{
    for (int id : m_rawSettings) {
        if (m_state.settings.value(id) != 0)
            return true;
    }
    return false;
}

// Runs when the delay after a power-off command ends. If the camera was restarted in the meantime,
// the flag is gone and the timer has no effect.
void CameraSimulator::goToSleep()
{
    if (m_state.shutdownPending)
        setAsleep(true);
}

bool CameraSimulator::streamRequested() const { return m_stream && m_stream->requested(); }
bool CameraSimulator::streaming() const { return m_stream && m_stream->streaming(); }
int CameraSimulator::keepAliveCount() const { return m_stream ? m_stream->keepAliveCount() : 0; }
qint64 CameraSimulator::streamDatagramsSent() const { return m_stream ? m_stream->datagramsSent() : 0; }

// Empty until the stream has a target.
QString CameraSimulator::streamTarget() const
{
    if (!m_stream || m_stream->target().isNull())
        return QString();
    return QStringLiteral("%1:%2").arg(m_stream->target().toString()).arg(m_stream->targetPort());
}

// A real camera never starts with a combination its own filters forbid (the
// first frame rate of the list may not go with the first resolution), so the
// starting values are moved to the first option no active filter excludes.
void CameraSimulator::settleStartingSettings(const QMap<int, QVector<int>> &options)
{
    const QJsonArray filters = m_description.value("filters").toArray();
    // A moved setting can bring other filters into force, so a few passes settle it.
    for (int pass = 0; pass < 8; ++pass) {
        const QMap<int, QSet<int>> excluded = excludedValues(filters);
        bool moved = false;
        for (auto it = excluded.cbegin(); it != excluded.cend(); ++it) {
            // With options 0, 1 and 5, a start of 0 and {0, 1} excluded, the setting moves to 5.
            // If all its options are excluded, it keeps its value.
            if (!it.value().contains(m_state.settings.value(it.key())))
                continue;
            for (int value : options.value(it.key()))
                if (!it.value().contains(value)) {
                    m_state.settings.insert(it.key(), value);
                    moved = true;
                    break;
                }
        }
        if (!moved)
            return;
    }
}

// Collects, for each setting, the values that filters in force rule out at present. A filter is in
// force when all its conditions hold, and one without conditions is so at all times.
QMap<int, QSet<int>> CameraSimulator::excludedValues(const QJsonArray &filters) const
{
    QMap<int, QSet<int>> excluded;
    for (const QJsonValue &f : filters) {
        const QJsonObject filter = f.toObject();
        bool active = true;
        for (const QJsonValue &a : filter.value("activated_by").toArray()) {
            // Filters that follow a status value are left to the camera's status.
            const QJsonObject by = a.toObject();
            // The default of -1 keeps a setting the camera lacks from passing as one that stands
            // at 0.
            active = active && by.contains("setting_id")
                     && m_state.settings.value(by.value("setting_id").toInt(), -1) == by.value("setting_value").toInt();
        }
        if (!active)
            continue;
        const QJsonObject blacklist = filter.value("blacklist").toObject();
        // Several filters can restrict the same setting, so their values are united.
        QSet<int> &values = excluded[blacklist.value("setting_id").toInt()];
        for (const QJsonValue &v : blacklist.value("values").toArray())
            values.insert(v.toInt());
    }
    return excluded;
}
