/*
 * Plays a camera with two HTTP servers, one for commands and one for media, both answered by the
 * same object. A request first passes acceptRequest, which logs it and picks a fault, then
 * handleRequest, which sends it to handleCommand or handleMedia, and at its end requestFinished,
 * which completes the log entry and rewrites the state file. Commands change m_state and m_card,
 * and the status records and media replies are built from those two, so a command shows up in the
 * next answer. start() must succeed before there are ports to talk to, and stop() undoes it.
 */
#include "hero3simulator.h"

#include "simfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

// The settings tables the program ships are the simulator's list of what each
// model takes.
static void initHero3Tables()
{
    // The macro declares a function of its own, so it has to be used outside any namespace; that
    // is why this helper is not in the unnamed one below. Calling it explicitly registers the
    // tables even when they are linked in from a static library.
    Q_INIT_RESOURCE(hero3tables);
}

namespace {

QString settingTableOf(Hero3Simulator::Model model)
{
    switch (model) {
    case Hero3Simulator::Hero2:
        return QStringLiteral("hd2_settings.js");
    case Hero3Simulator::Hero3Silver:
        return QStringLiteral("hd3_settings_shores.js");
    case Hero3Simulator::Hero3Black:
        return QStringLiteral("hd3_settings_blacks.js");
    case Hero3Simulator::Hero3Plus:
        return QStringLiteral("hd3plus_settings_bawa.js");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new model is left out.
    return QString();
}

// The escapes and the trailing space are part of the bytes sent. Nothing decodes them here, so
// "HD%20HERO2 " counts as 11 bytes in the length byte that appendPascal puts before it.
QByteArray cameraNameOf(Hero3Simulator::Model model)
{
    switch (model) {
    case Hero3Simulator::Hero2:
        return "HD%20HERO2 ";
    case Hero3Simulator::Hero3Silver:
        return "HERO3%20Silver%20Edition ";
    case Hero3Simulator::Hero3Black:
        return "HERO3%20Black%20Edition ";
    case Hero3Simulator::Hero3Plus:
        return "HERO3+%20Black%20Edition ";
    }
    return QByteArray();
}

// Writes one length byte and then the text, so "GOPRO-BP-112233" becomes 15 followed by its 15
// characters. The text must not exceed 255 bytes, the most that one length byte can express.
void appendPascal(QByteArray &record, const QByteArray &text)
{
    record.append(char(text.size()));
    record.append(text);
}

// High byte first: 1520 is 0x05F0 and goes out as 05 F0. Values outside the range are clamped, not
// wrapped, so a negative count reads as 0 and 70000 as 65535.
void appendUInt16BE(QByteArray &record, int value)
{
    const int clamped = qBound(0, value, 0xffff);
    record.append(char(clamped >> 8));
    record.append(char(clamped & 0xff));
}

// Checking the digits first matters because toInt with base 16 would also take a sign, so "%+1"
// would otherwise decode to the byte 1.
bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

SimReply plain(int status, const QByteArray &text)
{
    SimReply r;
    r.status = status;
    r.contentType = "text/plain";
    r.body = text;
    return r;
}

} // namespace

Hero3Simulator::Hero3Simulator(QObject *parent) : QObject(parent)
{
    // The tables have to be registered before start() opens one of them by its ":/" path.
    initHero3Tables();
}

Hero3Simulator::~Hero3Simulator()
{
    stop();
}

// Matches the exact lower-case names only. For an unknown name *model keeps its value, so a caller
// can preset a default.
bool Hero3Simulator::parseModel(const QString &name, Model *model)
{
    static const QMap<QString, Model> names {{QStringLiteral("hero2"), Hero2},
                                              {QStringLiteral("hero3-silver"), Hero3Silver},
                                              {QStringLiteral("hero3-black"), Hero3Black},
                                              {QStringLiteral("hero3plus"), Hero3Plus}};
    if (!names.contains(name))
        return false;
    *model = names.value(name);
    return true;
}

// The number goes into the Wifi module's records and also decides in handleCommand whether the
// extended status exists, which takes a type of 2 or more.
int Hero3Simulator::cameraTypeOf(Model model)
{
    switch (model) {
    case Hero2:
        return 1;
    case Hero3Silver:
        return 2;
    case Hero3Black:
        return 3;
    case Hero3Plus:
        return 11;
    }
    return 0;
}

// Works on bytes, not text, so "%00" gives one zero byte that counts in the size. An escape that
// is cut short or has a wrong digit stays as it is ("%2" remains two characters), and a plus sign
// remains a plus.
QByteArray Hero3Simulator::decodeParameter(const QByteArray &raw)
{
    QByteArray bytes;
    for (int i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == '%' && i + 2 < raw.size() && isHex(raw.at(i + 1)) && isHex(raw.at(i + 2))) {
            bytes.append(char(raw.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            bytes.append(raw.at(i));
        }
    }
    return bytes;
}

// Starts afresh each time: state, settings and card are rebuilt from the options, while the
// request log, the fault rules and the segment base are kept from before. On failure it returns
// false with no server left running.
bool Hero3Simulator::start(const Options &options, QString *error)
{
    QString dummy;
    QString &err = error ? *error : dummy;
    // Has to come first, because the server pointers are overwritten below and the old servers may
    // still hold the ports asked for.
    stop();
    m_options = options;
    // The state must be reset before readSettingTable, which fills the default settings into it.
    m_state = State();
    m_clock.start();
    if (!readSettingTable(&err))
        return false;
    m_card.clear();
    if (!options.mediaDir.isEmpty() && !m_card.load(options.mediaDir, &err))
        return false;
    if (!options.logFile.isEmpty()) {
        m_logFile.setFileName(options.logFile);
        if (!m_logFile.open(QIODevice::WriteOnly | QIODevice::Append)) {
            err = QStringLiteral("cannot write the log %1").arg(options.logFile);
            return false;
        }
    }
    m_commands = new SimHttpServer(QStringLiteral("http"), this, this);
    m_media = new SimHttpServer(QStringLiteral("media"), this, this);
    m_media->setAlwaysClose(false);
    if (!m_commands->listenOn(options.address, options.commandPort)) {
        err = QStringLiteral("cannot listen on %1:%2: %3")
                  .arg(options.address.toString()).arg(options.commandPort).arg(m_commands->errorString());
        // Removes both servers and closes the log, so isRunning() is false after a failed start.
        stop();
        return false;
    }
    if (!m_media->listenOn(options.address, options.mediaPort)) {
        err = QStringLiteral("cannot listen on %1:%2: %3")
                  .arg(options.address.toString()).arg(options.mediaPort).arg(m_media->errorString());
        stop();
        return false;
    }
    // Left until both ports are open, so that a port already in use does not launch ffmpeg for
    // nothing.
    if (options.hls)
        startEncoder();
    writeStateFile();
    return true;
}

// Can be called at any time and more than once: deleting null does nothing, and the pointers are
// nulled afterwards, which is what isRunning() and the port getters test.
void Hero3Simulator::stop()
{
    stopPreview();
    stopEncoder();
    delete m_commands;
    delete m_media;
    m_commands = m_media = nullptr;
    m_logFile.close();
}

// Fills two maps from one table: m_choices, which says what handleCommand accepts, and the
// starting values in m_state.settings. It needs m_options.model to be set already.
bool Hero3Simulator::readSettingTable(QString *error)
{
    QFile file(QStringLiteral(":/hero3-sim/") + settingTableOf(m_options.model));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the settings table %1 is missing").arg(file.fileName());
        return false;
    }
    const QJsonObject master = QJsonDocument::fromJson(file.readAll()).object().value("master_settings").toObject();
    m_choices.clear();
    for (const QJsonValue &setting : master) {
        const QString url = setting.toObject().value("url").toString();
        QVector<int> values;
        for (const QJsonValue &v : setting.toObject().value("values").toArray())
            values.append(v.toInt());
        m_choices.insert(url, values);
        // Switches start off, every other setting at its first choice.
        const bool isSwitch = values.contains(0) && values.size() == 2;
        // The full url "camera/VV" is the key in m_choices, but settings use only the part after
        // the slash, "VV". Choices 5, 3, 1 start at 5; choices 1, 0 start at 0, as any pair with a
        // 0 counts as a switch; an empty list gives 0.
        m_state.settings.insert(url.mid(url.indexOf('/') + 1), isSwitch ? 0 : values.value(0));
    }
    // Broken JSON ends up here as well, since Qt then returns empty objects all the way down
    // instead of failing.
    if (m_choices.isEmpty()) {
        *error = QStringLiteral("the settings table %1 lists no settings").arg(file.fileName());
        return false;
    }
    return true;
}

// When the option was 0 this is how a caller learns which port was picked; it returns 0 while
// stopped.
quint16 Hero3Simulator::commandPort() const { return m_commands ? m_commands->boundPort() : 0; }
quint16 Hero3Simulator::mediaPort() const { return m_media ? m_media->boundPort() : 0; }

// Whole seconds, rounded down, and 0 as soon as the recording flag is cleared.
int Hero3Simulator::recordingSeconds() const
{
    return m_state.recording ? int(m_recordingTimer.elapsed() / 1000) : 0;
}

QList<SimRequestRecord> Hero3Simulator::requestsTo(const QByteArray &path, const QString &server) const
{
    return simRequestsTo(m_log, path, server);
}

QList<QByteArray> Hero3Simulator::requestTargets(const QString &server) const
{
    return simRequestTargets(m_log, server);
}

void Hero3Simulator::setFault(const QString &path, const SimFault &fault, const QString &server)
{
    // Put in front because acceptRequest takes the first rule that matches, so the newest rule
    // wins over older ones for the same path.
    m_faults.prepend({path, server, fault});
}

void Hero3Simulator::setRefusing(Server server, bool refusing)
{
    if (SimHttpServer *http = server == Commands ? m_commands : m_media) {
        http->setRefusing(refusing);
        // Kept-alive media connections would carry on past the refusal.
        if (refusing)
            http->dropConnections();
    }
}

// Logs the request before it is answered, so a request that a fault spoils is still on record. The
// id set here is what requestFinished later searches for.
SimFault Hero3Simulator::acceptRequest(SimRequestRecord &request)
{
    request.id = m_nextId++;
    request.receivedMs = now();
    m_log.append(request);
    // Emitted before the rules are read, so a directly connected slot can still set a fault that
    // hits this very request.
    emit requestReceived(request);
    for (FaultRule &rule : m_faults) {
        // A count of 0 marks a used-up rule, which stays in the list but is passed over. An empty
        // server name matches both servers.
        if (rule.fault.times == 0 || (!rule.server.isEmpty() && rule.server != request.server))
            continue;
        const QByteArray p = rule.path.toLatin1();
        const bool match = p.endsWith('*') ? request.target.startsWith(p.left(p.size() - 1))
                                           : (request.target == p || request.path == p);
        if (!match)
            continue;
        // A rule set for 2 times fires twice and is then skipped by the check above. A negative
        // count is never lowered, so it lasts until clearFaults().
        if (rule.fault.times > 0)
            --rule.fault.times;
        return rule.fault;
    }
    // The encoder runs from the start, so a preview switched on finds its
    // segments; only right after the start is the playlist still missing.
    const bool playlistMissing = m_liveDir && !QFileInfo::exists(m_liveDir->filePath("amba.m3u8"));
    // The rules were tried first, so a fault set for this path takes the place of the built-in
    // delay.
    if (playlistMissing && request.server == QLatin1String("http") && request.path == "/camera/PV")
        return SimFault::delay(1500);
    if (playlistMissing && request.server == QLatin1String("media") && request.path == "/live/amba.m3u8")
        return SimFault::delay(1000);
    return SimFault();
}

void Hero3Simulator::requestFinished(quint64 id, int status, qint64 bytesSent)
{
    // Searches from the newest entry, as the request that finishes is usually near the end. If the
    // log was cleared in the meantime nothing matches, and neither the log line nor the state file
    // is written.
    for (int i = m_log.size() - 1; i >= 0; --i) {
        if (m_log[i].id != id)
            continue;
        m_log[i].finishedMs = now();
        m_log[i].status = status;
        m_log[i].bytesSent = bytesSent;
        if (m_logFile.isOpen()) {
            m_logFile.write(QJsonDocument(m_log[i].toJson()).toJson(QJsonDocument::Compact) + '\n');
            // Flushed after each line so that another process following the log sees the request
            // at once.
            m_logFile.flush();
        }
        writeStateFile();
        return;
    }
}

// HEAD goes through the same handlers as GET, so a command sent with HEAD changes the state too.
SimReply Hero3Simulator::handleRequest(const SimRequestRecord &request)
{
    if (request.method != "GET" && request.method != "HEAD")
        return plain(405, "Method Not Allowed\n");
    if (request.server == QLatin1String("media"))
        return handleMedia(request);
    return handleCommand(request);
}

SimReply Hero3Simulator::binary(const QByteArray &record) const
{
    SimReply r;
    r.contentType = "application/octet-stream";
    r.body = record;
    return r;
}

// A zero byte, then the password with its length: "goprohero" gives 0, 9 and nine letters, 11
// bytes in all.
QByteArray Hero3Simulator::passwordRecord() const
{
    QByteArray record(1, '\0');
    appendPascal(record, m_options.password.toUtf8());
    return record;
}

// Fields are appended in order, so adding or dropping a byte shifts all that follow. The camera
// type is at offset 2, and the name with its length byte starts at offset 18, for 34 bytes in
// total.
QByteArray Hero3Simulator::bacpacInfoRecord() const
{
    QByteArray record;
    record.append(char(0));
    record.append(char(4));
    record.append(char(cameraType()));
    record.append("WF", 2);
    record.append(QByteArray(3, '\0'));
    record.append(char(17));   // fourth version number
    record.append(char(3));
    record.append(char(4));
    record.append(char(2));
    record.append(QByteArray::fromHex("d89685112233"));
    appendPascal(record, "GOPRO-BP-112233");
    return record;
}

// Sixteen bytes at fixed offsets, zero where nothing is set. handleCommand answers with it before
// its power check, so a client can read from offset 9 that the camera is off.
QByteArray Hero3Simulator::bacpacStatusRecord() const
{
    QByteArray record(16, '\0');
    record[1] = char(3);     // signal strength
    record[9] = char(m_state.power ? 1 : 0);
    record[12] = char(cameraType());
    return record;
}

// The basic record is 31 bytes; the extended one is the same 31 followed by 21 more, so offset 19
// of the second part is offset 50 of the whole.
QByteArray Hero3Simulator::cameraStatusRecord(bool extended) const
{
    // A setting that the model's table does not list reads as 0, so the offsets stay the same for
    // every model.
    auto setting = [this](const char *name) { return char(m_state.settings.value(QLatin1String(name))); };
    QByteArray record(31, '\0');
    record[1] = char(m_state.mode);
    record[3] = setting("DM");
    record[4] = setting("EX");
    record[5] = setting("TI");
    record[7] = setting("FV");
    record[8] = setting("PR");
    record[9] = m_options.model == Hero2 ? setting("VR") : setting("VV");
    // The recording time is stored low byte first, unlike the counters further down: 300 seconds
    // is 0x012C and goes out as 2C 01 00 00.
    const quint32 seconds = quint32(recordingSeconds());
    for (int i = 0; i < 4; ++i)
        record[12 + i] = char((seconds >> (8 * i)) & 0xff);
    record[16] = setting("BS");
    record[17] = setting("LB");
    record[18] = char((setting("UP") ? 0x04 : 0) | (setting("VM") ? 0x20 : 0));
    record[19] = char(m_state.batteryLevel);
    QByteArray counters;
    appendUInt16BE(counters, m_state.remainingPhotos);
    appendUInt16BE(counters, m_card.photoCount());
    // The running recording is subtracted only in the answer; the stored value is lowered once, in
    // finishRecording.
    appendUInt16BE(counters, m_state.remainingVideoSeconds - int(seconds));
    appendUInt16BE(counters, m_card.videoCount());
    // Four counters of two bytes each replace exactly the eight bytes at 21 to 28, which keeps the
    // record at 31 bytes.
    record.replace(21, 8, counters);
    record[29] = char(m_state.recording ? 1 : 0);
    record[30] = char(setting("PT") ? 0x02 : 0);
    if (!extended)
        return record;
    QByteArray more(21, '\0');
    more[1] = setting("BU");
    more[2] = setting("CS");
    more[3] = setting("WB");
    more[5] = setting("PN");
    more[6] = setting("LO");
    more[19] = setting("VV");
    more[20] = setting("FS");
    return record + more;
}

QByteArray Hero3Simulator::cameraInfoRecord() const
{
    QByteArray record(3, '\0');
    appendPascal(record, m_options.model == Hero2 ? "HD2.08.12.198" : "HD3.03.03.00");
    appendPascal(record, cameraNameOf(m_options.model));
    return record;
}

QByteArray Hero3Simulator::stateText() const
{
    QByteArray text = "power=" + QByteArray::number(m_state.power ? 1 : 0) + "\nmode="
        + QByteArray::number(m_state.mode) + "\nrecording=" + QByteArray::number(m_state.recording ? 1 : 0)
        + "\nrecording_seconds=" + QByteArray::number(recordingSeconds())
        + "\npreview=" + QByteArray::number(m_state.preview ? 1 : 0)
        + "\nphotos=" + QByteArray::number(m_card.photoCount()) + "\nvideos=" + QByteArray::number(m_card.videoCount())
        + "\nclock=" + m_state.clock.toString(Qt::ISODate).toLatin1() + '\n';
    // The map is sorted by key, so the settings come out in the same order each time and two state
    // files can be compared.
    for (auto it = m_state.settings.constBegin(); it != m_state.settings.constEnd(); ++it)
        text += "setting." + it.key().toLatin1() + '=' + QByteArray::number(it.value()) + '\n';
    return text;
}

void Hero3Simulator::writeStateFile() const
{
    if (m_options.stateFile.isEmpty())
        return;
    // QSaveFile writes to a temporary file and renames it on commit, so a reader never finds a
    // half-written state. A failure only gives a warning and does not affect the request.
    QSaveFile file(m_options.stateFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(stateText()) < 0 || !file.commit())
        qWarning("camera-sim: cannot write the state file %s", qPrintable(m_options.stateFile));
}

// The order of the checks is the behaviour: two records without a password, then the password,
// then status and power, and only past the power check everything else. A new command belongs
// below the check it depends on.
SimReply Hero3Simulator::handleCommand(const SimRequestRecord &request)
{
    const QByteArray path = request.path;
    // The Wifi module tells anyone its password and who it is.
    if (path == "/bacpac/sd")
        return binary(passwordRecord());
    if (path == "/bacpac/cv")
        return binary(bacpacInfoRecord());
    // Both sides are compared as bytes after decoding. The item "t" must be present even if the
    // password is empty.
    if (!request.hasQueryItem("t") || decodeParameter(request.queryValue("t")) != m_options.password.toUtf8())
        return plain(403, "Forbidden\n");
    const QByteArray p = decodeParameter(request.queryValue("p"));
    // The parameter is a raw byte, not a digit: "%01" is 1, while "1" is the character with code
    // 49. Anything that is not exactly one byte becomes -1, which the range checks below refuse.
    const int byte = p.size() == 1 ? quint8(p.at(0)) : -1;

    if (path == "/bacpac/se")
        return binary(bacpacStatusRecord());
    if (path == "/bacpac/PW") {
        if (byte != 0 && byte != 1)
            return plain(400, "Bad Request\n");
        if (byte == 0) {
            // Switching off ends a running recording as a release of the shutter would, so its
            // file still lands on the card.
            if (m_state.recording)
                finishRecording();
            stopPreview();
        }
        m_state.power = byte == 1;
        return binary(QByteArray(1, '\0'));
    }
    // From here on every command needs the camera to be on and gets 410 otherwise.
    if (!m_state.power)
        return plain(410, "Camera is off\n");
    if (path == "/bacpac/SH") {
        if (byte != 0 && byte != 1)
            return plain(400, "Bad Request\n");
        shutter(byte == 1);
        return binary(QByteArray(1, '\0'));
    }
    if (path == "/camera/se")
        return binary(cameraStatusRecord(false));
    if (path == "/camera/sx") {
        // Only the Hero2 model has a type below 2, so it alone has no extended status.
        if (cameraType() < 2)
            return SimReply::notFound();
        return binary(cameraStatusRecord(true));
    }
    if (path == "/camera/cv")
        return binary(cameraInfoRecord());
    if (path == "/camera/CM") {
        if (byte < 0 || byte > 3)
            return plain(400, "Bad Request\n");
        // Must run before the mode changes, because finishRecording looks at the mode to choose
        // between a photo and a video. Sending the current mode again leaves the recording
        // running.
        if (m_state.recording && byte != m_state.mode)
            finishRecording();
        m_state.mode = byte;
        return binary(QByteArray(1, '\0'));
    }
    if (path == "/camera/PV") {
        if (byte != 0 && byte != 2)
            return plain(400, "Bad Request\n");
        m_state.settings.insert(QStringLiteral("PV"), byte);
        if (byte == 2)
            startPreview();
        else
            stopPreview();
        return binary(QByteArray(1, '\0'));
    }
    // The path in the example below has 21 characters, so it is sent behind "%15". One length byte
    // limits the path to 255 bytes.
    if (path == "/camera/DF") {
        // A length byte, then the path "100GOPRO/GOPR0001.JPG".
        if (p.isEmpty() || quint8(p.at(0)) != p.size() - 1)
            return plain(400, "Bad Request\n");
        const QString file = QString::fromUtf8(p.mid(1));
        const int slash = file.indexOf('/');
        // A path without a slash or with one at the very start names no folder and is answered
        // with 404, like a file the card does not have.
        if (slash <= 0 || !m_card.remove(file.left(slash), file.mid(slash + 1)))
            return SimReply::notFound();
        return binary(QByteArray(1, '\0'));
    }
    if (path == "/camera/DL") {
        if (!m_card.removeLast())
            return SimReply::notFound();
        return binary(QByteArray(1, '\0'));
    }
    if (path == "/camera/DA") {
        m_card.clear();
        return binary(QByteArray(1, '\0'));
    }
    if (path == "/camera/TM") {
        // Year since 2000, month, day, hour, minute, second, a byte each: 13, 3, 9, 14, 5, 0 is
        // 2013-03-09 14:05:00. The value is stored as it is and does not tick on; captures take
        // their time from the host.
        if (p.size() != 6)
            return plain(400, "Bad Request\n");
        const QDateTime t(QDate(2000 + quint8(p.at(0)), quint8(p.at(1)), quint8(p.at(2))),
                          QTime(quint8(p.at(3)), quint8(p.at(4)), quint8(p.at(5))));
        if (!t.isValid())
            return plain(400, "Bad Request\n");
        m_state.clock = t;
        return binary(QByteArray(1, '\0'));
    }
    // The settings come last, so a fixed path above wins over a table entry of the same name.
    // "/camera/VV" is looked up as "camera/VV", and a byte that the model's table does not list
    // gets 400.
    const QString url = QString::fromLatin1(path.mid(1));
    if (m_choices.contains(url)) {
        if (!m_choices.value(url).contains(byte))
            return plain(400, "Bad Request\n");
        m_state.settings.insert(url.mid(url.indexOf('/') + 1), byte);
        return binary(QByteArray(1, '\0'));
    }
    return SimReply::notFound();
}

// In modes 1 and 2 the press takes the pictures at once and the release does nothing. In modes 0
// and 3 the press starts and the release ends, and a second press while recording does not restart
// the timer.
void Hero3Simulator::shutter(bool pressed)
{
    const qint64 when = QDateTime::currentSecsSinceEpoch();
    if (m_state.mode == 1 || m_state.mode == 2) {
        if (!pressed)
            return;
        const int count = m_state.mode == 2 ? 3 : 1;
        const QString folder = m_card.captureFolder();
        // Fetched once before the loop so that the three shots share it: group 7 gives
        // G0070001.JPG, G0070002.JPG and G0070003.JPG.
        const int group = m_card.nextGroupNumber();
        for (int i = 0; i < count; ++i) {
            const QString name = m_state.mode == 2 ? QStringLiteral("G%1%2.JPG").arg(group, 3, 10, QLatin1Char('0'))
                                                           .arg(i + 1, 4, 10, QLatin1Char('0'))
                                                     : m_card.nextName(QStringLiteral("JPG"));
            m_card.addFile(folder, name, SimCard::makeJpeg(640, 480, int(when) + i * 37), when);
        }
        // The counter stops at 0 and does not block the shutter; pictures are added either way.
        m_state.remainingPhotos = qMax(0, m_state.remainingPhotos - count);
        return;
    }
    if (pressed && !m_state.recording) {
        m_state.recording = true;
        m_recordingTimer.start();
    } else if (!pressed && m_state.recording) {
        finishRecording();
    }
}

void Hero3Simulator::finishRecording()
{
    // Has to be read before the flag is cleared, since recordingSeconds() returns 0 afterwards.
    const int seconds = recordingSeconds();
    m_state.recording = false;
    const qint64 when = QDateTime::currentSecsSinceEpoch();
    // A time-lapse leaves one JPEG however long it ran, and changes neither of the remaining
    // counters.
    if (m_state.mode == 3) {
        m_card.addFile(m_card.captureFolder(), m_card.nextName(QStringLiteral("JPG")),
                       SimCard::makeJpeg(640, 480, int(when)), when);
        return;
    }
    // After 90 seconds 5400 becomes 5310, the same figure the status record was already showing at
    // the end of the recording.
    m_state.remainingVideoSeconds = qMax(0, m_state.remainingVideoSeconds - seconds);
    m_card.addFile(m_card.captureFolder(), m_card.nextName(QStringLiteral("MP4")), simRecordedVideoBytes(m_card), when);
}

// Only a flag that handleMedia checks; the encoder process is not touched, so the preview can be
// switched on and off without a restart.
void Hero3Simulator::startPreview()
{
    m_state.preview = true;
}

void Hero3Simulator::stopPreview()
{
    m_state.preview = false;
}

void Hero3Simulator::startEncoder()
{
    m_liveDir = new QTemporaryDir();
    m_encoder = new QProcess(this);
    m_encoder->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Returns without waiting for ffmpeg; if it cannot be launched, the playlist just never
    // appears. A key frame every 30 frames at 30 frames per second lets the one-second segments be
    // cut evenly, and deleting old segments keeps the folder from growing.
    m_encoder->start(QStringLiteral("ffmpeg"),
                     {"-nostdin", "-hide_banner", "-loglevel", "error", "-re",
                      "-f", "lavfi", "-i", "testsrc2=size=432x240:rate=30",
                      "-f", "lavfi", "-i", "sine=frequency=880:sample_rate=48000",
                      "-c:v", "libx264", "-preset", "ultrafast", "-tune", "zerolatency", "-g", "30",
                      "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "96k",
                      "-f", "hls", "-hls_time", "1", "-hls_list_size", "6", "-hls_flags", "delete_segments",
                      "-hls_segment_filename", m_liveDir->filePath("amba%05d.ts"), m_liveDir->filePath("amba.m3u8")});
}

void Hero3Simulator::stopEncoder()
{
    if (m_encoder) {
        m_encoder->kill();
        // Waits up to two seconds for the process to end before its folder is removed below, so
        // that it is not still writing there.
        m_encoder->waitForFinished(2000);
        delete m_encoder;
        m_encoder = nullptr;
    }
    delete m_liveDir;
    m_liveDir = nullptr;
}

// Lines starting with "#" are playlist tags and the others name segments. The base is put directly
// in front of the name, so it must bring its own final slash. The file on disk stays unchanged, so
// a new base applies from the next fetch.
QByteArray Hero3Simulator::playlist(const QByteArray &written) const
{
    if (m_segmentBase.isEmpty())
        return written;
    QList<QByteArray> lines = written.split('\n');
    for (QByteArray &line : lines) {
        if (!line.isEmpty() && !line.startsWith('#'))
            line.prepend(m_segmentBase);
    }
    return lines.join('\n');
}

SimReply Hero3Simulator::handleMedia(const SimRequestRecord &request)
{
    if (request.path.startsWith("/live/")) {
        // Drops the six characters of "/live/". The check below then accepts only a plain name, so
        // the lookup stays directly inside the encoder's folder.
        const QString name = QString::fromLatin1(request.path.mid(6));
        // Like the camera, the stream is there only while the preview is on.
        if (!m_liveDir || !m_state.preview || name.isEmpty() || name.contains('/') || name.startsWith('.'))
            return SimReply::notFound();
        QFile file(m_liveDir->filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return SimReply::notFound();
        SimReply r;
        const bool isPlaylist = name.endsWith(".m3u8");
        r.contentType = isPlaylist ? "application/vnd.apple.mpegurl" : "video/mp2t";
        r.body = isPlaylist ? playlist(file.readAll()) : file.readAll();
        return r;
    }
    if (request.path == "/gp/gpMediaList")
        return SimReply::json(m_card.mediaListJson());
    if (request.path == "/gp/gpMediaMetadata") {
        const QString file = QString::fromUtf8(QByteArray::fromPercentEncoding(request.queryValue("p")));
        const int slash = file.indexOf('/');
        // A missing slash and a file without a thumbnail both end as an empty array, so one test
        // covers both with a 404.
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
