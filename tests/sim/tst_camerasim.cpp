/*
 * Starts a simulated camera on the local machine and checks it from two sides: by what it sends
 * over HTTP, HTTPS and UDP, and by the state, card and request log it exposes. A test that needs a
 * camera builds its own simulator, fills in its options and starts it through startSim; ports are
 * read from the simulator after that. Requests then go out through exchange or get, and bodyOf and
 * jsonOf take the replies apart. Card files and faults are added to the running simulator before
 * the request they are meant for. The tests share no state except a generated card folder.
 */
#include "camerasimulator.h"
#include "simstream.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

// Lets a SimFault be held in a QVariant, which the test tables need for a column of that type.
Q_DECLARE_METATYPE(SimFault)

namespace {

// What one connection brought, whichever way it ended. Tests read the fields together: a reply
// that arrived whole on a connection left open has bytes but no closedByServer, while a refused
// connection has only an error.
struct Exchange
{
    // The reply as it came in, with status line, headers and body undivided.
    QByteArray bytes;
    // Stays false when the wait ran out first or the connection never opened.
    bool closedByServer = false;
    // An ordinary close by the server also ends up here as RemoteHostClosedError, so that value
    // alone does not mean the exchange failed.
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    // Counted from just before the connection is made, so it covers connecting as well as waiting
    // for the reply.
    qint64 elapsedMs = 0;
};

// Sends raw bytes and collects the reply until the server closes or `waitMs` passes.
Exchange exchange(quint16 port, const QByteArray &request, int waitMs = 3000)
{
    Exchange result;
    QTcpSocket socket;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    // The handlers are attached before connectToHost is called, so no signal can be missed. The
    // request is written once the connection stands.
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { result.bytes += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] {
        result.closedByServer = true;
        loop.quit();
    });
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, [&](QAbstractSocket::SocketError e) {
        result.error = e;
        // A close by the server is followed by disconnected, which notes it and ends the loop.
        // Other errors, such as a refused connection, bring no disconnected, so the wait ends here
        // instead of using up all of waitMs.
        if (e != QAbstractSocket::RemoteHostClosedError)
            loop.quit();
    });
    // The loop is the timer's context object, so a timer still pending when the function returns
    // early is dropped along with it.
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    // Takes whatever is still in the socket's buffer when the loop ends.
    result.bytes += socket.readAll();
    result.elapsedMs = clock.elapsed();
    // This is QObject's disconnect, which cuts the signal handlers and not the connection. It has
    // to come before abort, which emits disconnected on an open socket and would mark a reply the
    // server kept open as closed by it.
    socket.disconnect();
    socket.abort();
    return result;
}

// Sends a bare HTTP/1.0 request without headers and returns the whole reply. The result is empty
// if the connection was refused or nothing came within the default three seconds, so callers that
// check the start of the reply catch those cases too.
QByteArray get(quint16 port, const QByteArray &target)
{
    return exchange(port, "GET " + target + " HTTP/1.0\r\n\r\n").bytes;
}

// Everything after the first blank line. A reply without one and a reply with an empty body both
// give an empty result, so a test that must tell them apart looks at the status line as well.
QByteArray bodyOf(const QByteArray &reply)
{
    const int end = reply.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : reply.mid(end + 4);
}

// Parses from the first brace on, which skips the headers. With no brace indexOf gives -1, mid
// then returns the whole reply, and parsing that fails, so the caller gets an empty object whose
// values read as undefined or 0.
QJsonObject jsonOf(const QByteArray &reply)
{
    return QJsonDocument::fromJson(reply.mid(reply.indexOf('{'))).object();
}

QString fixture(const QString &name)
{
    return TestSupport::dataPath(QStringLiteral("camera-replies/") + name);
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// fills a table, and the slot of the same name without the ending then runs once for every row of
// it.
class TestCameraSimulator : public QObject
{
    Q_OBJECT

private slots:
    void servesSelfDescriptionAndStatus_data();
    void servesSelfDescriptionAndStatus();
    void padsStatusRepliesToTheirSize_data();
    void padsStatusRepliesToTheirSize();
    void commandsChangeState_data();
    void commandsChangeState();
    void stateFileFollowsTheRequests();
    void rawPhotosHaveTwins_data();
    void rawPhotosHaveTwins();
    void recordingRunsAndLandsOnTheCard();
    void logsRequestsByteForByte();
    void faultsFire_data();
    void faultsFire();
    void fileRepliesFramedBadly_data();
    void fileRepliesFramedBadly();
    void refusedConnection();
    void sleepsAndWakesOnMagicPacket();
    void pairsOverHttpsWithThePin();
    void servesCardLikeACamera();
    void generatedCardIsAsUntidyAsARealOne();
    void streamsWhileKeepAlivesArrive();

private:
    bool startSim(CameraSimulator &sim, CameraSimulator::Options options = {});
    // Holds the generated card, and is deleted with its contents when the test object goes.
    QTemporaryDir m_cardDir;
    // Set only after the card was generated without error, so that a filled folder is not
    // generated into again.
    bool m_cardMade = false;
};

// Starts the simulator and returns whether it runs. The options come by value, so the default
// description filled in here does not reach the caller's copy.
bool TestCameraSimulator::startSim(CameraSimulator &sim, CameraSimulator::Options options)
{
    // A test that names neither a file nor a text gets the HERO5 Black description; one that gives
    // either keeps its own.
    if (options.selfDescriptionFile.isEmpty() && options.selfDescription.isEmpty())
        options.selfDescriptionFile = fixture("gpControl-HERO5Black.json");
    QString error;
    // The caller's QVERIFY sees only a false, so the reason is printed as a warning beside the
    // failure.
    const bool ok = sim.start(options, &error);
    if (!ok)
        qWarning("%s", qPrintable(error));
    return ok;
}

void TestCameraSimulator::servesSelfDescriptionAndStatus_data()
{
    // statusIds is the number of entries in the reply's status object, and startingFrameRate the
    // value setting 3 must have on a fresh camera.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("statusIds");
    QTest::addColumn<int>("startingFrameRate");
    // The first frame rates of the lists do not go with the first resolutions.
    QTest::newRow("HERO4 Black, comment line first") << "gpControl-Hero4Black.json" << 58 << 10;
    QTest::newRow("HERO5 Black") << "gpControl-HERO5Black.json" << 65 << 8;
}

void TestCameraSimulator::servesSelfDescriptionAndStatus()
{
    QFETCH(QString, file);
    QFETCH(int, statusIds);
    QFETCH(int, startingFrameRate);
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.selfDescriptionFile = fixture(file);
    // Only the pairing test talks HTTPS; the others that start a simulator switch it off.
    options.https = false;
    QVERIFY(startSim(sim, options));

    // exchange and not get, because the close that ends an HTTP/1.0 reply is checked too.
    const Exchange description = exchange(sim.httpPort(), "GET /gp/gpControl HTTP/1.0\r\n\r\n");
    QVERIFY(description.closedByServer);
    QVERIFY(description.bytes.startsWith("HTTP/1.0 200 OK\r\n"));
    QFile original(options.selfDescriptionFile);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray text = original.readAll();
    // A fixture may have a comment line ahead of its JSON. The camera must leave that out and send
    // the rest byte for byte from the first brace, and the Content-Length has to count only what
    // is sent.
    QCOMPARE(bodyOf(description.bytes), text.mid(text.indexOf('{')));
    QVERIFY(description.bytes.contains("Content-Length: " + QByteArray::number(text.size() - text.indexOf('{'))));

    const QByteArray status = get(sim.httpPort(), "/gp/gpControl/status");
    const QJsonObject reply = jsonOf(status);
    QCOMPARE(reply.value("status").toObject().size(), statusIds);
    // A camera writes ids in numeric order.
    QVERIFY(status.indexOf("\"2\":") < status.indexOf("\"10\":"));
    const QJsonObject s = reply.value("status").toObject();
    // A fresh camera is in mode 0 (id 43) and not recording (id 10). Id 40 is the clock, so only
    // its type can be checked and not its value.
    QCOMPARE(s.value("43").toInt(), 0);
    QCOMPARE(s.value("2").toInt(), 3);
    QCOMPARE(s.value("10").toInt(), 0);
    QVERIFY(s.value("40").isString());
    // Settings start at each setting's first option that the camera's own filters allow.
    QVERIFY(reply.value("settings").toObject().contains("2"));
    QCOMPARE(reply.value("settings").toObject().value("3").toInt(), startingFrameRate);
    // A state object belongs to a camera about to sleep; sleepsAndWakesOnMagicPacket sees it come
    // and go.
    QVERIFY(!reply.contains("state"));
}

void TestCameraSimulator::padsStatusRepliesToTheirSize_data()
{
    QTest::addColumn<int>("extra");
    // Bytes over the unpadded reply's body: the smallest padding there can
    // be, each last digit of its size, one far larger, and less than none.
    QTest::newRow("the least padding") << 11;
    QTest::newRow("a padding of 15") << 15;
    QTest::newRow("a padding of 20") << 20;
    QTest::newRow("a padding of 64 KB") << 65536;
    QTest::newRow("too little to pad") << 10;
    QTest::newRow("smaller than the reply") << -100;
}

void TestCameraSimulator::padsStatusRepliesToTheirSize()
{
    QFETCH(int, extra);
    // The camera's clock is held, so that both replies carry the same values.
    auto holdClock = [](CameraSimulator &sim) {
        // The two simulators are asked at different moments. If ids 40 and 57 ran on, the
        // comparison of values below would fail, and a change in their digits could shift the size
        // as well.
        sim.state().statusOverrides.insert(40, QStringLiteral("%12%03%05%0e%07%09"));
        sim.state().statusOverrides.insert(57, 51000000);
    };
    // The first simulator only measures the unpadded body. The second one's statusReplyBytes is
    // worked out from it and has to be set before the start, as it goes in with the options.
    CameraSimulator plainSim;
    CameraSimulator::Options options;
    options.https = false;
    options.stream = false;
    QVERIFY(startSim(plainSim, options));
    holdClock(plainSim);
    const QByteArray plain = bodyOf(get(plainSim.httpPort(), "/gp/gpControl/status"));
    QVERIFY(!plain.isEmpty());

    CameraSimulator sim;
    options.statusReplyBytes = plain.size() + extra;
    QVERIFY(startSim(sim, options));
    holdClock(sim);
    const QByteArray reply = get(sim.httpPort(), "/gp/gpControl/status");
    const QByteArray body = bodyOf(reply);
    // With a plain body of 2000 bytes, an extra of 15 asks for 2015 and must get exactly that. An
    // extra of 10 asks for 2010 and one of -100 for 1900; both must get the plain 2000 back,
    // neither padded nor cut.
    QCOMPARE(body.size(), extra > 10 ? plain.size() + extra : plain.size());
    QVERIFY(reply.contains("Content-Length: " + QByteArray::number(body.size()) + "\r\n"));
    // Padding must leave the body valid JSON, so it cannot be mere filler behind the last brace.
    QJsonParseError error;
    const QJsonObject padded = QJsonDocument::fromJson(body, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The camera's own values are all there as they were, beside ids no
    // camera has.
    const QJsonObject unpadded = QJsonDocument::fromJson(plain).object();
    // The padding goes into the status object alone; the settings must come out equal.
    QCOMPARE(padded.value("settings"), unpadded.value("settings"));
    const QJsonObject ownStatus = unpadded.value("status").toObject();
    const QJsonObject status = padded.value("status").toObject();
    // An id the plain reply has must keep its value, and one it lacks must be 10000 or higher,
    // where it cannot be taken for a camera's own.
    for (auto it = status.constBegin(); it != status.constEnd(); ++it) {
        if (ownStatus.contains(it.key()))
            QCOMPARE(it.value(), ownStatus.value(it.key()));
        else
            QVERIFY2(it.key().toInt() >= 10000, qPrintable(it.key()));
    }
    // The loop above walks only the ids of the padded reply, so one that padding had pushed out
    // would go unnoticed without this second pass.
    for (auto it = ownStatus.constBegin(); it != ownStatus.constEnd(); ++it)
        QVERIFY2(status.contains(it.key()), qPrintable(it.key()));
}

void TestCameraSimulator::commandsChangeState_data()
{
    // The targets are requested in order on a fresh camera, then one value, found by group and id
    // in the status reply, is compared. expected is the start of that value, and an empty one
    // means the id must be missing.
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    const QString p = QStringLiteral("/gp/gpControl/");
    QTest::newRow("sub-mode sets mode") << QStringList{p + "command/sub_mode?mode=1&sub_mode=2"} << "status" << "43" << "1";
    QTest::newRow("sub-mode sets sub-mode") << QStringList{p + "command/sub_mode?mode=1&sub_mode=2"} << "status" << "44" << "2";
    QTest::newRow("sub-mode follows in setting") << QStringList{p + "command/sub_mode?mode=1&sub_mode=2"} << "settings" << "69" << "2";
    // A refused mode leaves the camera in mode 0, where it started.
    QTest::newRow("mode -1 refused") << QStringList{p + "command/sub_mode?mode=-1&sub_mode=-1"} << "status" << "43" << "0";
    // The last request names only the mode, so the 1 can come only from the sub-mode that mode 2
    // was left in.
    QTest::newRow("mode remembers sub-mode")
        << QStringList{p + "command/sub_mode?mode=2&sub_mode=1", p + "command/mode?p=0", p + "command/mode?p=2"}
        << "status" << "44" << "1";
    QTest::newRow("shutter records video") << QStringList{p + "command/shutter?p=1"} << "status" << "10" << "1";
    QTest::newRow("shutter in photo mode takes a photo")
        << QStringList{p + "command/sub_mode?mode=1&sub_mode=0", p + "command/shutter?p=1"} << "status" << "38" << "1";
    // One press of the shutter adds ten, so id 38 counts photos and not groups.
    QTest::newRow("burst takes a group")
        << QStringList{p + "command/sub_mode?mode=2&sub_mode=0", p + "command/shutter?p=1"} << "status" << "38" << "10";
    QTest::newRow("tag") << QStringList{p + "command/storage/tag_moment"} << "status" << "58" << "1";
    QTest::newRow("locate on") << QStringList{p + "command/system/locate?p=1"} << "status" << "45" << "1";
    QTest::newRow("setting") << QStringList{p + "setting/2/9"} << "settings" << "2" << "9";
    QTest::newRow("unknown setting ignored") << QStringList{p + "setting/9999/1"} << "settings" << "9999" << "";
    // The last byte of the time is left out of the expected value, since the clock may have moved
    // on before the status is read.
    QTest::newRow("date and time") << QStringList{p + "command/setup/date_time?p=%12%03%05%0e%07%09"}
                                   << "status" << "40" << "%12%03%05%0e%07";
    // Relies on an empty card that numbers its photos from 1: two are taken, the first is deleted
    // by folder and name, and one remains.
    QTest::newRow("delete one")
        << QStringList{p + "command/sub_mode?mode=1&sub_mode=0", p + "command/shutter?p=1", p + "command/shutter?p=1",
                       p + "command/storage/delete?p=100GOPRO/GOPR0001.JPG"}
        << "status" << "38" << "1";
    QTest::newRow("delete last")
        << QStringList{p + "command/sub_mode?mode=1&sub_mode=0", p + "command/shutter?p=1",
                       p + "command/storage/delete/last"}
        << "status" << "38" << "0";
    QTest::newRow("delete all")
        << QStringList{p + "command/sub_mode?mode=2&sub_mode=0", p + "command/shutter?p=1",
                       p + "command/storage/delete/all"}
        << "status" << "38" << "0";
    QTest::newRow("key sent for a missing url changes nothing")
        << QStringList{p + "GPCAMERA_SHUTTER?p=1"} << "status" << "10" << "0";
}

void TestCameraSimulator::commandsChangeState()
{
    QFETCH(QStringList, targets);
    QFETCH(QString, group);
    QFETCH(QString, id);
    QFETCH(QString, expected);
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.https = false;
    QVERIFY(startSim(sim, options));
    // Only the protocol is checked and not a 200, because some rows send commands the camera must
    // refuse or ignore.
    for (const QString &t : targets)
        QVERIFY(get(sim.httpPort(), t.toLatin1()).startsWith("HTTP/1.0 "));
    const QJsonValue v = jsonOf(get(sim.httpPort(), "/gp/gpControl/status")).value(group).toObject().value(id);
    // Values come as strings or as numbers, so both are turned into text; a missing id becomes an
    // empty string.
    const QString text = v.isString() ? v.toString() : v.isUndefined() ? QString() : QString::number(v.toInt());
    // Every text starts with an empty string, so an empty expectation is tested on its own.
    // Otherwise the row for the unknown setting would pass with any value.
    QVERIFY2(expected.isEmpty() ? text.isEmpty() : text.startsWith(expected), qPrintable(text));
}

// A single photo shot with the photo mode's RAW switch on gets a ".GPR"
// twin, larger than itself, which the list marks "raw":"1"; the switch is
// off out of the box, and a burst has no twins.
void TestCameraSimulator::rawPhotosHaveTwins_data()
{
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<bool>("twin");
    const QString p = QStringLiteral("/gp/gpControl/");
    QTest::newRow("RAW off") << QStringList{p + "command/sub_mode?mode=1&sub_mode=0", p + "command/shutter?p=1"}
                             << false;
    QTest::newRow("RAW on") << QStringList{p + "command/sub_mode?mode=1&sub_mode=0", p + "setting/82/1",
                                           p + "command/shutter?p=1"}
                            << true;
    // RAW is switched on before the mode changes, so the row shows that the photo mode's switch
    // has no effect on a burst.
    QTest::newRow("burst, RAW on") << QStringList{p + "setting/82/1", p + "command/sub_mode?mode=2&sub_mode=0",
                                                  p + "command/shutter?p=1"}
                                   << false;
}

void TestCameraSimulator::rawPhotosHaveTwins()
{
    QFETCH(QStringList, targets);
    QFETCH(bool, twin);
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.https = false;
    QVERIFY(startSim(sim, options));
    // The default of -1 makes a missing setting fail here instead of passing for a switch that is
    // off.
    QCOMPARE(sim.state().settings.value(82, -1), 0);
    for (const QString &t : targets)
        QVERIFY(get(sim.httpPort(), t.toLatin1()).startsWith("HTTP/1.0 200"));
    QStringList twins;
    qint64 photoSize = 0;
    // Sorts the card's files into twins and the rest. photoSize ends up as the size of the last
    // file that is no twin, which in the "RAW on" row is the only photo.
    for (const SimCard::File &file : sim.card().files()) {
        if (file.name.endsWith(".GPR"))
            twins << file.name;
        else
            photoSize = file.size;
    }
    QCOMPARE(twins, twin ? QStringList{"GOPR0001.GPR"} : QStringList());
    const QByteArray list = sim.card().mediaListJson();
    QCOMPARE(list.contains("\"raw\":\"1\""), twin);
    if (twin) {
        // The result of find is used without a check, because the comparison of names above has
        // already ended the test if the twin is not there.
        QVERIFY(sim.card().find(sim.card().captureFolder(), "GOPR0001.GPR")->size > photoSize);
        // With rawMarks off the key itself must be gone from the list, not just set to another
        // value.
        SimCard::ListStyle older;
        older.rawMarks = false;
        sim.card().setListStyle(older);
        QVERIFY(!sim.card().mediaListJson().contains("raw"));
    }
}

void TestCameraSimulator::stateFileFollowsTheRequests()
{
    QTemporaryDir dir;
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.https = false;
    options.stateFile = dir.filePath("state");
    QVERIFY(startSim(sim, options));
    // Reads the file anew at each call, so that QTRY_VERIFY sees later writes. A file not there
    // yet gives an empty list, and the polling goes on.
    const auto lines = [&] {
        QFile file(options.stateFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
    };
    QVERIFY(get(sim.httpPort(), "/gp/gpControl/command/sub_mode?mode=1&sub_mode=0").startsWith("HTTP/1.0 200"));
    QTRY_VERIFY(lines().contains("mode=1"));
    QVERIFY(get(sim.httpPort(), "/gp/gpControl/setting/2/9").startsWith("HTTP/1.0 200"));
    QTRY_VERIFY(lines().contains("setting.2=9"));
    // No request here touched the recording, so this line shows that the file holds more of the
    // state than what was changed.
    QVERIFY(lines().contains("recording=0"));
}

void TestCameraSimulator::recordingRunsAndLandsOnTheCard()
{
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.https = false;
    QVERIFY(startSim(sim, options));
    get(sim.httpPort(), "/gp/gpControl/command/shutter?p=1");
    // Each try fetches a new status until id 13, which counts up during a recording, reaches 1.
    // Stopping before that would leave nothing to show that it goes back to 0.
    QTRY_VERIFY_WITH_TIMEOUT(jsonOf(get(sim.httpPort(), "/gp/gpControl/status"))
                                 .value("status").toObject().value("13").toInt() >= 1, 10000);
    get(sim.httpPort(), "/gp/gpControl/command/shutter?p=0");
    // One status taken after the stop must show all of it: no longer recording (10), the counter
    // back at 0 (13) and one video on the card (39).
    const QJsonObject s = jsonOf(get(sim.httpPort(), "/gp/gpControl/status")).value("status").toObject();
    QCOMPARE(s.value("10").toInt(), 0);
    QCOMPARE(s.value("13").toInt(), 0);
    QCOMPARE(s.value("39").toInt(), 1);
    QVERIFY(get(sim.httpPort(), "/gp/gpMediaList").contains("\"n\":\"GOPR0001.MP4\""));
}

void TestCameraSimulator::logsRequestsByteForByte()
{
    QTemporaryDir dir;
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.https = false;
    options.logFile = dir.filePath("log.jsonl");
    QVERIFY(startSim(sim, options));
    const QByteArray plain = "GET /gp/gpControl/status HTTP/1.0\r\n\r\n";
    const QByteArray withHeader = "GET /gp/gpControl HTTP/1.0\r\nAuthentication: Digest: a b\r\n\r\n";
    exchange(sim.httpPort(), plain);
    exchange(sim.httpPort(), withHeader);

    const QList<SimRequestRecord> log = sim.requests();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].raw, plain);
    // "GET " is 4 bytes, the path 20, " HTTP/1.0" 9 and the two line ends 4, which makes 37: the
    // log may neither add to nor trim a request.
    QCOMPARE(log[0].raw.size(), 37);
    QVERIFY(log[0].headers.isEmpty());
    // The value has a colon of its own, so the header must be split at its first colon only.
    QCOMPARE(log[1].header("Authentication"), QByteArray("Digest: a b"));
    QCOMPARE(log[1].status, 200);
    QVERIFY(log[1].finishedMs >= log[1].receivedMs);

    QFile file(options.logFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The log holds one JSON object on each line. Without trimmed, the line end after the last one
    // would give a third, empty entry.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(QJsonDocument::fromJson(lines[1]).object().value("raw").toString().toLatin1(), withHeader);
    QCOMPARE(QJsonDocument::fromJson(lines[0]).object().value("target").toString(), QString("/gp/gpControl/status"));
}

void TestCameraSimulator::faultsFire_data()
{
    // A path ending in * covers the files of that folder; faultsFire requests one particular file
    // from it.
    QTest::addColumn<QString>("path");
    QTest::addColumn<SimFault>("fault");
    // Not a value to compare but a keyword that picks the branch of checks in faultsFire. A new
    // keyword needs a branch there, or its row checks only the request after the fault.
    QTest::addColumn<QString>("expect");
    const QString status = QStringLiteral("/gp/gpControl/status");
    QTest::newRow("delay") << status << SimFault::delay(400) << "late";
    QTest::newRow("kept open") << status << SimFault::keepOpen() << "open";
    QTest::newRow("closed without reply") << status << SimFault::closeEarly() << "empty";
    QTest::newRow("closed after 10 bytes") << status << SimFault::closeEarly(10) << "ten";
    QTest::newRow("http error") << status << SimFault::httpError(500, "{\"error\":1}") << "500";
    QTest::newRow("garbage") << status << SimFault::garbage() << "nojson";
    QTest::newRow("stall in a download") << "/videos/DCIM/100GOPRO/*" << SimFault::stall(100) << "stall";
    QTest::newRow("reset") << status << SimFault::reset() << "reset";
    // 5000 bytes at 20000 bytes a second: a quarter of a second, less the
    // one slice the link may send at once.
    QTest::newRow("slow link") << "/videos/DCIM/100GOPRO/*" << SimFault::slowLink(20000) << "paced";
}

void TestCameraSimulator::faultsFire()
{
    QFETCH(QString, path);
    QFETCH(SimFault, fault);
    QFETCH(QString, expect);
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.https = false;
    QVERIFY(startSim(sim, options));
    // 5000 known bytes, so that the rows for the stall and the slow link can check exactly how
    // much of the body came through.
    sim.card().addFile("100GOPRO", "GOPR0001.MP4", QByteArray(5000, 'v'), 1500000000);
    // Limits the fault to one request, so that the second one below must get a normal reply.
    // QFETCH made a copy, so the row in the table is unchanged.
    fault.times = 1;
    sim.setFault(path, fault);
    const QByteArray target = expect == "stall" || expect == "paced" ? "/videos/DCIM/100GOPRO/GOPR0001.MP4" : QByteArray("/gp/gpControl/status");
    // 1200 ms is longer than the 400 ms delay and the quarter of a second on the slow link. It
    // also bounds the rows in which the camera never closes, which would otherwise take the full
    // three seconds.
    const Exchange hit = exchange(sim.httpPort(), "GET " + target + " HTTP/1.0\r\n\r\n", 1200);
    if (expect == "late") {
        // Ten milliseconds less than the delay asked for, to allow for a timer that fires a little
        // early.
        QVERIFY(hit.elapsedMs >= 390);
        QVERIFY(hit.bytes.startsWith("HTTP/1.0 200"));
    } else if (expect == "open") {
        // The reply itself arrives in full; only the close is missing.
        QVERIFY(!hit.closedByServer);
        QVERIFY(hit.bytes.contains("\"status\""));
    } else if (expect == "empty") {
        QVERIFY(hit.closedByServer);
        QVERIFY(hit.bytes.isEmpty());
    } else if (expect == "ten") {
        // The first ten bytes of "HTTP/1.0 200 OK", so the cut falls inside the status code.
        QCOMPARE(hit.bytes, QByteArray("HTTP/1.0 2"));
    } else if (expect == "500") {
        QVERIFY(hit.bytes.startsWith("HTTP/1.0 500 "));
        QCOMPARE(bodyOf(hit.bytes), QByteArray("{\"error\":1}"));
    } else if (expect == "nojson") {
        QVERIFY(hit.bytes.startsWith("HTTP/1.0 200 "));
        // Only the body is spoiled: the status line still says 200, and a client finds out only
        // when it looks for JSON.
        QVERIFY(!bodyOf(hit.bytes).contains('{'));
    } else if (expect == "stall") {
        // The headers promise 5000 bytes, 100 arrive, and then nothing more comes, not even a
        // close. The 100 given to stall counts bytes of the body, without the headers.
        QVERIFY(!hit.closedByServer);
        QVERIFY(hit.bytes.contains("Content-Length: 5000"));
        QCOMPARE(bodyOf(hit.bytes).size(), 100);
    } else if (expect == "paced") {
        QVERIFY(hit.closedByServer);
        QCOMPARE(bodyOf(hit.bytes), QByteArray(5000, 'v'));
        // At 20000 bytes a second 5000 bytes take 250 ms. Asking for 200 leaves room for up to
        // 1000 bytes sent at once at the start.
        QVERIFY2(hit.elapsedMs >= 200, qPrintable(QString::number(hit.elapsedMs)));
    } else if (expect == "reset") {
        QVERIFY(hit.bytes.isEmpty());
        QCOMPARE(hit.error, QAbstractSocket::RemoteHostClosedError);
    }
    // The fault was for one request only.
    const Exchange next = exchange(sim.httpPort(), "GET " + target + " HTTP/1.0\r\n\r\n");
    QVERIFY(next.closedByServer);
    QVERIFY(next.bytes.startsWith("HTTP/1.0 200 OK"));
}

// A file's reply without a length, with none of its body, with a length that
// lies or a body that never ends, as cameras send burst photos.
void TestCameraSimulator::fileRepliesFramedBadly_data()
{
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<QByteArray>("statusLine");
    // The value Content-Length must have; empty means the header must not be there at all.
    QTest::addColumn<QByteArray>("length");
    QTest::addColumn<int>("body");
    QTest::addColumn<bool>("closed");
    // Stands in the body column for a body that goes on past the end of the file, where no exact
    // size can be given.
    const int endless = -1;
    QTest::newRow("204") << SimFault::noContent(204) << QByteArray("HTTP/1.1 204 No Content") << QByteArray() << 0
                         << false;
    QTest::newRow("length 0") << SimFault::noContent(200) << QByteArray("HTTP/1.1 200 OK") << QByteArray("0") << 0
                              << false;
    QTest::newRow("no length, all of it") << SimFault::unframed() << QByteArray("HTTP/1.1 200 OK") << QByteArray()
                                          << 5000 << true;
    // 3000 of the file's 5000 bytes, then an ordinary close. Without a length, nothing in the
    // reply tells this from a complete file.
    QTest::newRow("no length, cut by a clean close") << SimFault::unframed(3000) << QByteArray("HTTP/1.1 200 OK")
                                                     << QByteArray() << 3000 << true;
    QTest::newRow("headers then a close") << SimFault::unframed(0) << QByteArray("HTTP/1.1 200 OK") << QByteArray()
                                          << 0 << true;
    QTest::newRow("endless, no length") << SimFault::endless() << QByteArray("HTTP/1.1 200 OK") << QByteArray()
                                        << endless << false;
    // The header says 4000, the file has 5000 bytes, and the body runs on past both.
    QTest::newRow("endless, a lying length") << SimFault::endless("4000") << QByteArray("HTTP/1.1 200 OK")
                                             << QByteArray("4000") << endless << false;
}

void TestCameraSimulator::fileRepliesFramedBadly()
{
    QFETCH(SimFault, fault);
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArray, length);
    QFETCH(int, body);
    QFETCH(bool, closed);
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.https = false;
    QVERIFY(startSim(sim, options));
    sim.card().addFile("100GOPRO", "GOPR0001.JPG", QByteArray(5000, 'p'), 1500000000);
    // Set by folder and name, unlike setFault, which takes a request path.
    sim.setFileFault("100GOPRO", "GOPR0001.JPG", fault);
    // Read until the camera closes, or a body that never ends is past the file.
    QTcpSocket socket;
    // exchange is not used here, as it would go on collecting an endless body until its time is
    // up. This reads over HTTP/1.1 from the media port and stops once enough has come.
    QByteArray reply;
    socket.connectToHost(QHostAddress::LocalHost, sim.mediaPort());
    QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, TestTime::ms(3000)));
    socket.write("GET /videos/DCIM/100GOPRO/GOPR0001.JPG HTTP/1.1\r\nHost: camera\r\n\r\n");
    // The result is ignored on purpose: in the rows where the camera sends little and stays
    // connected, running out of time is the expected end.
    QTest::qWaitFor(
        [&] {
            // Reads before it looks at the state, so that the bytes sent ahead of a close are
            // counted. The limit of 100000 is twenty times the file's size and is met only by an
            // endless body.
            reply += socket.readAll();
            return socket.state() != QAbstractSocket::ConnectedState || reply.size() >= 100000;
        },
        TestTime::ms(1000));
    reply += socket.readAll();
    // Noted before abort, which closes the socket from this side and would make every row look
    // closed by the camera.
    const bool closedByCamera = socket.state() != QAbstractSocket::ConnectedState;
    socket.abort();
    QVERIFY2(reply.startsWith(statusLine + "\r\n"), reply.left(200).constData());
    // Keeps the line end of the last header, so that the search below finds Content-Length even if
    // it comes last.
    const QByteArray head = reply.left(reply.indexOf("\r\n\r\n") + 2);
    // With a length of "4000" both checks want the header, the first with exactly that value. With
    // an empty one, the second rules out a Content-Length of whatever value.
    QCOMPARE(head.contains("Content-Length: " + length + "\r\n"), !length.isEmpty());
    QCOMPARE(head.contains("Content-Length"), !length.isEmpty());
    if (body == -1)
        QVERIFY(bodyOf(reply).size() > 5000);
    else
        QCOMPARE(bodyOf(reply).size(), body);
    QCOMPARE(closedByCamera, closed);
}

void TestCameraSimulator::refusedConnection()
{
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.https = false;
    QVERIFY(startSim(sim, options));
    sim.setRefusing(CameraSimulator::Http, true);
    // Waking does not open a port a test closed.
    sim.setAsleep(true);
    sim.setAsleep(false);
    QCOMPARE(exchange(sim.httpPort(), "GET /gp/gpControl HTTP/1.0\r\n\r\n").error,
             QAbstractSocket::ConnectionRefusedError);
    // Lifting the refusal must open the port again without a restart. The port number is asked for
    // anew and not kept from before.
    sim.setRefusing(CameraSimulator::Http, false);
    QVERIFY(get(sim.httpPort(), "/gp/gpControl").startsWith("HTTP/1.0 200"));
}

void TestCameraSimulator::sleepsAndWakesOnMagicPacket()
{
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.https = false;
    // The time between the sleep command and falling asleep. It must be long enough for the status
    // request below to be answered while the shutdown is still pending.
    options.sleepDelayMs = 100;
    QVERIFY(startSim(sim, options));
    get(sim.httpPort(), "/gp/gpControl/command/shutter?p=1");
    get(sim.httpPort(), "/gp/gpControl/command/system/sleep");
    QCOMPARE(jsonOf(get(sim.httpPort(), "/gp/gpControl/status")).value("state").toObject()
                 .value("shutdown_pending").toInt(), 1);
    QTRY_VERIFY(sim.isAsleep());
    // The shutter started a recording above; falling asleep must end it.
    QVERIFY(!sim.state().recording);
    QCOMPARE(exchange(sim.httpPort(), "GET /gp/gpControl HTTP/1.0\r\n\r\n").error,
             QAbstractSocket::ConnectionRefusedError);

    // Set up before a packet is sent, so that the wake cannot slip by unseen.
    QSignalSpy woken(&sim, &CameraSimulator::wakeReceived);
    QUdpSocket sender;
    // Begins like a magic packet with six 0xff bytes, but only five more follow. It must be logged
    // and must not wake the camera.
    sender.writeDatagram(QByteArray(6, char(0xff)) + QByteArray(5, 'x'), QHostAddress::LocalHost, sim.wolPort());
    // A magic packet is six 0xff bytes and then the hardware address sixteen times: 6 + 16 * 6 =
    // 102 bytes.
    QByteArray magic(6, char(0xff));
    for (int i = 0; i < 16; ++i)
        magic += QByteArray::fromHex("0a1b2c3d4e5f");
    sender.writeDatagram(magic, QHostAddress::LocalHost, sim.wolPort());
    QVERIFY(woken.wait(TestTime::ms(2000)));
    QCOMPARE(sim.lastWakeMac(), QByteArray("0a1b2c3d4e5f"));
    // Two datagrams were sent: the log has both, but only the complete one counts as a wake.
    QCOMPARE(sim.wakePacketCount(), 1);
    QCOMPARE(sim.requestsTo(QByteArray(), "wol").size(), 2);
    QVERIFY(!sim.isAsleep());
    // Waking brings back the media port as well as the one for control, and the pending shutdown
    // is gone from the status.
    QVERIFY(exchange(sim.mediaPort(), "GET /gp/gpMediaList HTTP/1.0\r\n\r\n").bytes.startsWith("HTTP/1.0 200"));
    QVERIFY(!jsonOf(get(sim.httpPort(), "/gp/gpControl/status")).contains("state"));
}

void TestCameraSimulator::pairsOverHttpsWithThePin()
{
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.pin = "4321";
    QVERIFY(startSim(sim, options));
    QNetworkAccessManager nam;
    // Sends one pairing request, waits for it and returns the body; the HTTP status goes out
    // through the pointer.
    auto pair = [&](const QString &query, int *status) {
        QNetworkReply *reply = nam.get(QNetworkRequest(
            QUrl(QStringLiteral("https://127.0.0.1:%1/gpPair?%2").arg(sim.httpsPort()).arg(query))));
        // Called before control returns to the event loop, and so before the handshake. Otherwise
        // an error over the simulator's certificate would end the request.
        reply->ignoreSslErrors();
        QSignalSpy done(reply, &QNetworkReply::finished);
        // If the time runs out there is no status attribute, *status becomes 0, and the comparison
        // at the caller fails.
        done.wait(TestTime::ms(5000));
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    };
    int status = 0;
    // A wrong PIN must be turned down and must also leave the pairing where it was, at idle.
    pair("c=start&pin=1111&mode=0", &status);
    QCOMPARE(status, 403);
    QCOMPARE(sim.pairingStep(), CameraSimulator::PairingIdle);
    const QString password = QJsonDocument::fromJson(pair("c=start&pin=4321&mode=0", &status))
                                 .object().value("password").toString();
    QCOMPARE(status, 200);
    QVERIFY(!password.isEmpty());
    // The password from the start step goes back in a header over plain HTTP. Only this request
    // moves the pairing to authorised, so it has to come between start and finish.
    exchange(sim.httpPort(), "GET /gp/gpControl HTTP/1.0\r\nAuthentication: Digest: " + password.toLatin1() + "\r\n\r\n");
    QCOMPARE(sim.pairingStep(), CameraSimulator::PairingAuthorised);
    pair("c=finish&pin=4321&mode=0", &status);
    QCOMPARE(status, 200);
    QCOMPARE(sim.pairingStep(), CameraSimulator::PairingFinished);

    get(sim.httpPort(), "/gp/gpControl/command/wireless/pair/complete?success=1&deviceName=Lumivanta");
    QCOMPARE(sim.state().pairedDeviceName, QString("Lumivanta"));
    get(sim.httpPort(), "/gp/gpControl/command/wireless/ap/ssid?ssid=My%20Cam&pw=p%C3%A4ss");
    QCOMPARE(sim.state().wifiName, QString("My Cam"));
    // %C3%A4 is one letter in UTF-8, so the password has four characters. Decoding it byte by byte
    // would give five.
    QCOMPARE(sim.state().wifiPassword, QString::fromUtf8("p\xc3\xa4ss"));
}

// Photos of one group differ in size, RAW twins from their photos and from
// each other, so that no test takes a group's average for a file's size.
void TestCameraSimulator::generatedCardIsAsUntidyAsARealOne()
{
    SimCard card;
    // Needs neither a folder nor a simulator, since only the names and sizes of the files are
    // looked at.
    card.generateInMemory(300);
    // For each group, the set of different sizes here and the number of photos below. They are
    // equal only if no two photos of the group share a size.
    QMap<QString, QSet<qint64>> groupSizes;
    QMap<QString, int> groupPhotos;
    QSet<qint64> twinSizes;
    int twinsUnlikeTheirPhoto = 0;
    for (const SimCard::File &f : card.files()) {
        int group = 0, index = 0;
        bool gpForm = false;
        if (SimCard::burstMember(f.name, &group, &index, &gpForm)) {
            // The folder is part of the key, so that groups with the same number in two folders
            // are not mixed.
            const QString key = f.directory + QString::number(group);
            groupSizes[key] << f.size;
            ++groupPhotos[key];
        } else if (f.name.endsWith(".GPR")) {
            twinSizes << f.size;
            // A twin shares its photo's folder and the eight characters before the dot:
            // GOPR0003.GPR belongs to GOPR0003.JPG.
            const SimCard::File *photo = card.find(f.directory, f.name.left(8) + ".JPG");
            QVERIFY(photo);
            twinsUnlikeTheirPhoto += photo->size != f.size ? 1 : 0;
        }
    }
    // Without a minimum, a card that had no groups would pass the loop below unchecked.
    QVERIFY(groupSizes.size() >= 4);
    for (auto group = groupSizes.cbegin(); group != groupSizes.cend(); ++group)
        QCOMPARE(group.value().size(), groupPhotos.value(group.key()));
    QVERIFY(twinSizes.size() >= 3);
    // twinSizes counts different sizes. With five twins of five sizes, one as large as its photo
    // would give 4 against 5; two twins of equal size would give 5 against 4.
    QCOMPARE(twinsUnlikeTheirPhoto, twinSizes.size());
}

void TestCameraSimulator::servesCardLikeACamera()
{
    if (!m_cardMade) {
        SimCard::GenerateOptions generate;
        // No test here reads the content of a video; the one on this card is only listed and asked
        // for with HEAD.
        generate.realVideos = false;
        QString error;
        QVERIFY2(SimCard::generate(m_cardDir.path(), generate, &error), qPrintable(error));
        m_cardMade = true;
    }
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.https = false;
    options.mediaDir = m_cardDir.path();
    QVERIFY(startSim(sim, options));

    const QJsonArray folders = jsonOf(get(sim.httpPort(), "/gp/gpMediaList")).value("media").toArray();
    QCOMPARE(folders.size(), 2);
    QCOMPARE(folders[0].toObject().value("d").toString(), QString("100GOPRO"));
    const QJsonArray files = folders[0].toObject().value("fs").toArray();
    QStringList names;
    for (const QJsonValue &f : files)
        names << f.toObject().value("n").toString();
    // The burst is one group entry; RAW twins and video companions are not listed.
    QCOMPARE(names, (QStringList{"G0010001.JPG", "GOPR0001.JPG", "GOPR0002.JPG", "GOPR0003.JPG", "GOPR0004.MP4"}));
    // b and l are the numbers of the group's first and last photo, here G0010001 to G0010003.
    QCOMPARE(files[0].toObject().value("b").toString(), QString("1"));
    QCOMPARE(files[0].toObject().value("l").toString(), QString("3"));
    // As on a real card the burst's photos differ in size and the group gives
    // only their total; the RAW twin has its own size.
    QSet<qint64> burstSizes;
    qint64 burstTotal = 0;
    for (const char *name : {"G0010001.JPG", "G0010002.JPG", "G0010003.JPG"}) {
        const qint64 size = QFileInfo(m_cardDir.filePath(QStringLiteral("DCIM/100GOPRO/") + name)).size();
        burstSizes << size;
        burstTotal += size;
    }
    QCOMPARE(burstSizes.size(), 3);
    QCOMPARE(files[0].toObject().value("s").toString(), QString::number(burstTotal));
    QVERIFY(QFileInfo(m_cardDir.filePath("DCIM/100GOPRO/GOPR0003.GPR")).size()
            > QFileInfo(m_cardDir.filePath("DCIM/100GOPRO/GOPR0003.JPG")).size());
    // Entry 3 is GOPR0003.JPG, the photo with the twin. The twin has no entry of its own and shows
    // only as this mark.
    QCOMPARE(files[3].toObject().value("raw").toString(), QString("1"));

    QNetworkAccessManager nam;
    // Requests a path from the media port with the given method and, if not empty, a Range header.
    // As in the pairing test, a request that times out leaves *status at 0.
    auto fetch = [&](const QByteArray &verb, const QString &path, const QByteArray &range, int *status) {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(sim.mediaPort()).arg(path)));
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        QNetworkReply *reply = nam.sendCustomRequest(request, verb);
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(TestTime::ms(5000));
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    };
    QFile disk(m_cardDir.filePath("DCIM/100GOPRO/GOPR0003.GPR"));
    QVERIFY(disk.open(QIODevice::ReadOnly));
    // The file on disk is the measure for the replies below. It is a twin, so this also shows that
    // a file missing from the list can be fetched.
    const QByteArray raw = disk.readAll();
    int status = 0;
    QCOMPARE(fetch("GET", "/videos/DCIM/100GOPRO/GOPR0003.GPR", QByteArray(), &status), raw);
    QCOMPARE(status, 200);
    // Both ends of a range count, so 100-199 is 100 bytes. A range of -10 means the last ten
    // bytes, and one that starts past the end of the file gets 416.
    QCOMPARE(fetch("GET", "/videos/DCIM/100GOPRO/GOPR0003.GPR", "bytes=100-199", &status), raw.mid(100, 100));
    QCOMPARE(status, 206);
    QCOMPARE(fetch("GET", "/videos/DCIM/100GOPRO/GOPR0003.GPR", "bytes=-10", &status), raw.right(10));
    fetch("GET", "/videos/DCIM/100GOPRO/GOPR0003.GPR", "bytes=99999-", &status);
    QCOMPARE(status, 416);
    QVERIFY(fetch("HEAD", "/videos/DCIM/100GOPRO/GOPR0004.MP4", QByteArray(), &status).isEmpty());
    QCOMPARE(status, 200);
    // A path that climbs out of the card's folder must be answered like a file that is not there.
    fetch("GET", "/videos/DCIM/100GOPRO/../../../etc/passwd", QByteArray(), &status);
    QCOMPARE(status, 404);
    // The thumbnail is smaller than a photo would be, at 160 pixels wide. The second photo of the
    // burst has one too, though the list names only the first.
    const QByteArray thumb = fetch("GET", "/gp/gpMediaMetadata?p=100GOPRO/GOPR0001.JPG", QByteArray(), &status);
    QCOMPARE(QImage::fromData(thumb).width(), 160);
    QVERIFY(!QImage::fromData(fetch("GET", "/gp/gpMediaMetadata?p=100GOPRO/G0010002.JPG", QByteArray(), &status)).isNull());

    // Deleting the photo takes its twin off the camera as well, and a second delete finds nothing.
    QVERIFY(get(sim.httpPort(), "/gp/gpControl/command/storage/delete?p=100GOPRO/GOPR0003.JPG").startsWith("HTTP/1.0 200"));
    QVERIFY(get(sim.httpPort(), "/gp/gpControl/command/storage/delete?p=100GOPRO/GOPR0003.JPG").startsWith("HTTP/1.0 404"));
    fetch("GET", "/videos/DCIM/100GOPRO/GOPR0003.GPR", QByteArray(), &status);
    QCOMPARE(status, 404);
    // A delete changes only what the simulator serves. The files stay on disk, so the generated
    // folder can be used again.
    QVERIFY(QFile::exists(disk.fileName()));
}

void TestCameraSimulator::streamsWhileKeepAlivesArrive()
{
    QUdpSocket viewer;
    // Port 0 lets the system pick a free one. The viewer must be bound before the simulator
    // starts, because that port goes into its options.
    QVERIFY(viewer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    CameraSimulator sim;
    CameraSimulator::Options options;
    options.https = false;
    options.streamTargetPort = viewer.localPort();
    // Four intervals of the 200 ms timer below fit into this timeout, so a late or lost packet
    // does not end the stream.
    options.keepAliveTimeoutMs = 800;
    QVERIFY(startSim(sim, options));
    QTimer keepAlives;
    keepAlives.setInterval(200);
    connect(&keepAlives, &QTimer::timeout, this, [&] {
        viewer.writeDatagram(SimStream::keepAlivePacket, QHostAddress::LocalHost, sim.keepAlivePort());
    });

    QVERIFY(get(sim.httpPort(), "/gp/gpControl/execute?p1=gpStream&c1=restart").startsWith("HTTP/1.0 200"));
    keepAlives.start();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.hasPendingDatagrams(), 20000);
    const QByteArray datagram = viewer.receiveDatagram().data();
    // Seven MPEG transport stream packets of 188 bytes make 1316, and such a packet begins with
    // 0x47.
    QCOMPARE(datagram.size(), 1316);
    QCOMPARE(datagram.at(0), char(0x47));
    QCOMPARE(sim.streamTarget(), QStringLiteral("127.0.0.1:%1").arg(viewer.localPort()));
    QTRY_VERIFY_WITH_TIMEOUT(sim.keepAliveCount() >= 1, 5000);
    get(sim.httpPort(), "/gp/gpControl/execute?p1=gpStream&c1=stop");
    // One flag says that a stream is wanted, the other that it is running. A stop must clear both
    // by the time its reply has arrived.
    QVERIFY(!sim.streamRequested());
    QVERIFY(!sim.streaming());

    // Without keep-alives the stream stops by itself.
    keepAlives.stop();
    get(sim.httpPort(), "/gp/gpControl/execute?p1=gpStream&c1=restart");
    // Checked first, so that the wait below sees the request lapse and not one that was never
    // taken. The 5000 ms leave ample time for the 800 ms timeout.
    QVERIFY(sim.streamRequested());
    QTRY_VERIFY_WITH_TIMEOUT(!sim.streamRequested(), 5000);
    QVERIFY(!sim.streaming());
}

// Runs on a QCoreApplication, so no display is needed; QImage can decode without one. The moc file
// is included because a class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestCameraSimulator)
#include "tst_camerasim.moc"
