/*
 * Runs GoPro camera objects against a simulated camera on loopback and checks both sides: the
 * requests that reach the simulator, and the states, fields and messages that the camera object
 * shows. Most tests start a Hero4Rig, connect, then change the simulator's state or set a fault
 * and wait for the next status polls to carry the effect across. Replies to commands arrive
 * through callbacks that fill a Reply, so a test has to wait for its done flag before it reads the
 * result. Requests are usually cleared just before the step under test, because connecting and
 * polling send requests of their own. Tests that expect silence wait a short while first, so that
 * a late request or message still has time to show up.
 */
#include "formfield.h"
#include "hero3simulator.h"
#include "hero4rig.h"

#include "camera/abstractdownloader.h"
#include "drivers/hero4/goprokeys.h"
#include "drivers/hero4/goprosettingspage.h"
#include "livepreview/abstractlivestreamdecoder.h"
#include "media/mediaitemmodel.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/datetimefield.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/headerfootertextfield.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/questionobject.h"
#include "testmediaitem.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QUdpSocket>

namespace {

// Holds what a command callback delivered, so that a test can start a command, let the event loop
// run and inspect the answer afterwards.
struct Reply
{
    bool done = false;
    // Starts as an error, so a success seen later must have come from the callback.
    AppConstants::CommandResult result = AppConstants::CR_Error;
    QString message;
};

// Makes a callback that writes into the given Reply and drops the third argument, the reply's
// data. The Reply is captured by reference and has to stay alive until the callback has run.
CommandCallback into(Reply &reply)
{
    // The flag, the result and the message are set in one call, so once done is true the other two
    // can be read as well.
    return [&reply](AppConstants::CommandResult result, const QString &message, const QByteArray &) {
        reply.done = true;
        reply.result = result;
        reply.message = message;
    };
}

// A connected camera whose stream goes to a socket of the test's own: on
// loopback the simulator holds the keep-alive port itself.
bool startStreaming(Hero4Rig &rig, QUdpSocket &streamSink)
{
    // Port 0 lets the system choose a free port. The bind has to come first, since localPort() has
    // no port to report before it.
    if (!streamSink.bind(QHostAddress(QHostAddress::LocalHost), 0))
        return false;
    CameraSimulator::Options options;
    options.streamTargetPort = streamSink.localPort();
    // The simulator has to be running before the camera connects; the && skips the connect when
    // the start failed.
    return rig.start(Hero4Rig::small(), CameraModel::GoPro_Hero_4, options) && rig.connect();
}

// Flattens the list into "section: label" strings in page order, so that one comparison covers
// which fields exist, their grouping and their order.
QStringList fieldLabels(GenericFieldList *fields)
{
    QStringList labels;
    for (GenericField *field : fields->items())
        labels << field->section() + ": " + field->label();
    return labels;
}

// Returns the bytes of the newest HTTP request that is not a status poll, or an empty array when
// there is none. Polls go on in the background and could otherwise hide the command under test.
QByteArray lastRaw(CameraSimulator &sim)
{
    const QList<SimRequestRecord> requests = sim.requests();
    // Searches from the end, because the newest request is the one wanted.
    for (int i = requests.size() - 1; i >= 0; --i) {
        if (requests[i].server == QLatin1String("http") && requests[i].path != "/gp/gpControl/status")
            return requests[i].raw;
    }
    return QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared here. A slot whose name ends in
// _data fills the table of rows for the test of the same name, which then runs once for each row;
// initTestCase runs once before them all.
class TestGoProHero4Camera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void connectReadsTheSelfDescription();
    void wakeOnLanUsesTheLearnedMac();
    void connectsOverASlowLink();
    void tricklingDescriptionEndsTheConnect();
    void statusFollowsTheCamera();
    void wrongTypedStatusValuesChangeNothing_data();
    void wrongTypedStatusValuesChangeNothing();
    void failedPollsUpToTheTolerance_data();
    void failedPollsUpToTheTolerance();
    void commandRequestBytes_data();
    void commandRequestBytes();
    void nonSuccessReplyIsAnError();
    void unsafeTargetsAreRefused();
    void cameraModeErrors();
    void settingsPageFollowsStatusAndFilters();
    void refusedChangesReturnToTheCameraValue();
    void locateFromTheStatusSendsNothing();
    void failedCommandsTellTheUser();
    void lostCameraIsToldOnce();
    void poweredOffCameraIsNotReportedLost();
    void notACameraDescription_data();
    void notACameraDescription();
    void failedConnectSaysWhy_data();
    void failedConnectSaysWhy();
    void statusWithoutStatusMapIsAFailedPoll_data();
    void statusWithoutStatusMapIsAFailedPoll();
    void buttonWithoutUrlIsNotOffered();
    void refusedPreviewStartStartsNothing();
    void deleteAllFilesAsksFirst_data();
    void deleteAllFilesAsksFirst();
    void dateTimeSendsOnceWhenSettled();
    void dateTimeParameter_data();
    void dateTimeParameter();
    void powerOffWhileRecordingIsBounded();
    void liveStreamKeepAliveAndStop();
    void liveStreamFallsBackWithoutServices();
    void liveStreamDecoderLivesWithThePreview();
    void liveStreamStopAndStartKeepTheirOrder();
    void disconnectClearsThePage();
    void connectAfterShutdownReadsTheCameraOnce();
};

void TestGoProHero4Camera::initTestCase()
{
    // The state enums travel as signal arguments. Registering them lets QSignalSpy store them and
    // lets a test read them back from a QVariant.
    qRegisterMetaType<AbstractCamera::ConnectionState>();
    qRegisterMetaType<AbstractCamera::RecordingState>();
}

// Checks camera objects that have no simulator behind them: the network defaults, the differing
// password hints, the class chosen for a model and the storing of the MAC address.
void TestGoProHero4Camera::defaults()
{
    GoProHero4Camera hero4("a", CameraModel::GoPro_Hero_4, nullptr);
    GoProHero5Camera hero5("b", CameraModel::GoPro_Hero_5, nullptr);
    QCOMPARE(hero4.ip(), QStringLiteral("10.5.5.9"));
    QCOMPARE(hero4.cameraPort(), 8080);
    QCOMPARE(hero4.previewPort(), 8554);
    QCOMPARE(hero4.wifiParameters().password, QStringLiteral("kelpwinds"));
    QVERIFY(hero5.wifiParameters().password.isEmpty());
    QVERIFY(hero4.requiresPairing() && hero4.hasLivePreview() && hero4.hasTagMoment() && hero4.hasPowerOff());
    QCOMPARE(hero4.livePreviewUrl(), QStringLiteral("udp://10.5.5.9:8554?fifo_size=10000"));
    QVERIFY(hero4.getConnectionErrorString().endsWith("The default Wifi password is 'kelpwinds' if you have not changed it."));
    QVERIFY(hero5.getConnectionErrorString().endsWith("The Wifi password is shown on the camera during pairing."));
    QVERIFY(!hero5.getConnectionErrorString().contains("kelpwinds"));
    // With no modes loaded the lookup finds nothing and says so with -1.
    QCOMPARE(hero4.cameraModeIndex(1, 1), -1);
    QVERIFY(hero4.currentSettings().isEmpty());

    std::unique_ptr<AbstractCamera> made(AbstractCamera::createCamera("c", CameraModel::GoPro_Hero_7, nullptr));
    QVERIFY(qobject_cast<GoProHero5Camera *>(made.get()));
    made.reset(AbstractCamera::createCamera("c", CameraModel::GoPro_HeroPlus, nullptr));
    // Both casts are needed: the first shows that the object is a GoProHero4Camera, the second
    // that it is not the more specific class as well.
    QVERIFY(qobject_cast<GoProHero4Camera *>(made.get()) && !qobject_cast<GoProHero5Camera *>(made.get()));

    // Starts from a map the camera saved itself, so that loading sees the full set of keys and
    // just the MAC address differs.
    QVariantMap stored = hero4.saveToStorage();
    QCOMPARE(stored.value("mac").toString(), QString());
    stored.insert("mac", "0a1b2c3d4e5f");
    hero4.loadFromStorage(stored);
    QCOMPARE(hero4.saveToStorage().value("mac").toString(), QStringLiteral("0a1b2c3d4e5f"));
}

// Connects to a full HERO4 Black description and checks what it turns into: modes, settings page
// and, after the first status poll, current values.
void TestGoProHero4Camera::connectReadsTheSelfDescription()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::fixture("gpControl-Hero4Black.json")));
    // The spies and model testers are attached before the connect, so that they see each signal
    // and each row change it causes.
    QSignalSpy states(rig.camera.get(), &AbstractCamera::connectionStateChanged);
    QSignalSpy stored(rig.camera.get(), &AbstractCamera::cameraOptionsFinished);
    QAbstractItemModelTester modesTester(rig.camera->cameraModes());
    QAbstractItemModelTester pageTester(rig.camera->settingsPage());
    QVERIFY(rig.connect());
    QCOMPARE(states.size(), 2);
    QCOMPARE(stored.size(), 1);
    // The whole request is one line and a blank line, HTTP/1.0 without headers. Comparing the raw
    // bytes catches a header that creeps in.
    QCOMPARE(rig.sim.requestsTo("/gp/gpControl", "http").first().raw, QByteArray("GET /gp/gpControl HTTP/1.0\r\n\r\n"));
    QCOMPARE(rig.camera->cameraModes()->count(), 10);
    // The label is the short name for display, while the value carries the group as well:
    // "Looping" against "Video: Looping".
    QCOMPARE(rig.camera->cameraModes()->at(3)->label(), QStringLiteral("Looping"));
    QCOMPARE(rig.camera->cameraModes()->at(3)->value().toString(), QStringLiteral("Video: Looping"));
    QCOMPARE(rig.camera->settingsPage()->count(), 67);
    QVERIFY(rig.waitForStatus(1));
    // The description lists the modes, but which one is active comes with a status reply, hence
    // the retrying comparison.
    QTRY_COMPARE(rig.camera->currentCameraModeIndex(), 0);
    QCOMPARE(rig.camera->currentSettings().value("2").toInt(), rig.sim.state().settings.value(2));
}

// At the edge of the camera's Wifi range (1 Mbit/s) a HERO5 Black's 345 KB
// self-description takes longer than a request's time-out, while it keeps
// coming.
void TestGoProHero4Camera::connectsOverASlowLink()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::fixture("gpControl-HERO5Black.json"), CameraModel::GoPro_Hero_5));
    // 1,000,000 bits a second divided by 8 is 125,000 bytes a second, so 345 KB take about 2.8
    // seconds.
    rig.sim.setFault(QStringLiteral("/gp/gpControl"), SimFault::slowLink(1000 * 1000 / 8), QStringLiteral("http"));
    QVERIFY(rig.connect(30000));
    const QList<SimRequestRecord> descriptions = rig.sim.requestsTo("/gp/gpControl", "http");
    // One request shows that the slow download was left to finish and not broken off and started
    // again.
    QCOMPARE(descriptions.size(), 1);
    // Proves that the case under test really happened: the transfer lasted longer than the
    // ordinary time-out, and yet the connect succeeded.
    QVERIFY(descriptions.first().finishedMs - descriptions.first().receivedMs > rig.camera->defaultTimeout());
}

// A camera that trickles its self-description (2 KB a second: each request
// kept alive by its bytes, the whole taking minutes) ends the connect at the
// deadline from its first bytes, and the reason is given.
void TestGoProHero4Camera::tricklingDescriptionEndsTheConnect()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::fixture("gpControl-HERO5Black.json"), CameraModel::GoPro_Hero_5));
    rig.sim.setFault(QStringLiteral("/gp/gpControl"), SimFault::slowLink(2000), QStringLiteral("http"));
    // Shortened to 3 seconds to keep the test quick. At 2000 bytes a second about 6 KB have come
    // by then, out of the 345 KB.
    rig.camera->setDescriptionDeadline(3000);
    QElapsedTimer clock;
    // Started before the connect, so the time measured can't be shorter than a deadline that
    // counts from the first bytes.
    clock.start();
    rig.camera->connectToCamera();
    QVERIFY(waitUntil([&] { return rig.camera->connectionState() == AbstractCamera::CS_Disconnected; }, 20000));
    QVERIFY2(clock.elapsed() >= 3000, qPrintable(rig.camera->connectFailure()));
    QVERIFY2(rig.camera->connectFailure().startsWith("The camera at 127.0.0.1 sends its description too slowly: 3 "
                                                     "seconds after it began, it had not all come."),
             qPrintable(rig.camera->connectFailure()));
    // The deadline ends the connect outright; the description is not asked for a second time.
    QCOMPARE(rig.sim.requestsTo("/gp/gpControl", "http").size(), 1);
}

// Follows the wake packet over two connects. The MAC address is learned from the camera itself, so
// it can be used from the second connect on.
void TestGoProHero4Camera::wakeOnLanUsesTheLearnedMac()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::fixture("gpControl-HERO5Black.json"), CameraModel::GoPro_Hero_5));
    QVERIFY(rig.connect());
    QTRY_COMPARE(rig.sim.wakePacketCount(), 1);
    // The first packet leaves before the camera has told its address, so the address in it is all
    // zeros.
    QCOMPARE(rig.sim.lastWakeMac(), QByteArray("000000000000"));
    // The learned address has to survive the disconnect, or the second packet would carry zeros
    // again.
    rig.camera->disconnectFromCamera();
    QVERIFY(rig.connect());
    QTRY_COMPARE(rig.sim.wakePacketCount(), 2);
    QCOMPARE(rig.sim.lastWakeMac(), QByteArray("d6d919fc23dd"));

    const QByteArray packet = GoProHero4Camera::powerOnPacket("0A:1B:2C:3D:4E:5F");
    // Six bytes of 0xff and then the six-byte address sixteen times: 6 + 16 * 6 = 102. The last
    // copy therefore begins at offset 96.
    QCOMPARE(packet.size(), 102);
    QCOMPARE(packet.left(6), QByteArray(6, char(0xff)));
    QCOMPARE(packet.mid(96), QByteArray::fromHex("0a1b2c3d4e5f"));
    // Text that is no MAC address still gives a packet of full length, with 16 * 6 = 96 zero bytes
    // after the leading 0xff bytes.
    QCOMPARE(GoProHero4Camera::powerOnPacket("redacted").mid(6), QByteArray(96, '\0'));
}

// Changes the simulator's state one value at a time and waits for the camera object to follow
// through its polls. It ends with a status reply that announces a shutdown.
void TestGoProHero4Camera::statusFollowsTheCamera()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    QVERIFY(rig.connect());
    CameraSimulator::State &state = rig.sim.state();
    QTRY_COMPARE(rig.camera->remainingPhotos(), state.remainingPhotos);
    QTRY_COMPARE(rig.camera->batteryLevel(), 100.0f);

    QSignalSpy recording(rig.camera.get(), &AbstractCamera::recordingStateChanged);
    state.recording = true;
    QTRY_COMPARE(rig.camera->recordingState(), AbstractCamera::RS_Video);
    state.recording = false;
    QTRY_COMPARE(rig.camera->recordingState(), AbstractCamera::RS_Idle);
    // One more poll goes by before counting, so that a signal repeated for an unchanged state
    // would be noticed.
    QVERIFY(rig.waitForStatus());
    QCOMPARE(recording.size(), 2);

    state.mode = 1;
    state.subMode = 1;
    QTRY_COMPARE(rig.camera->currentCameraModeIndex(), rig.camera->cameraModeIndex(2, 6));
    state.batteryLevel = 1;
    // The level is reported in steps out of three: 1 gives 100 / 3, about 33.3 percent, and the
    // footer on the page shows the same reading as "1/3".
    QTRY_COMPARE(rig.camera->batteryLevel(), float(100.0 / 3.0));
    auto *battery = fieldLabelled<HeaderFooterTextField>(rig.camera->settingsPage(), "Battery Level");
    QVERIFY(battery);
    QCOMPARE(battery->footer(), QStringLiteral("1/3"));
    state.remainingPhotos = 77;
    QTRY_COMPARE(rig.camera->remainingPhotos(), 77);

    QSignalSpy states(rig.camera.get(), &AbstractCamera::connectionStateChanged);
    state.statusOverrides.clear();
    // The status map in this reply is usable, so the disconnect comes from shutdown_pending and
    // not from a failed poll.
    rig.sim.setFault("/gp/gpControl/status",
                     SimFault::garbage(R"({"state": {"shutdown_pending": 1}, "status": {"10": 0}})"));
    QTRY_COMPARE(rig.camera->connectionState(), AbstractCamera::CS_Disconnected);
    QVERIFY(rig.waitForStatus());
    // A shutdown goes straight to disconnected with one state change, whereas
    // disconnectFromCamera() makes two.
    QCOMPARE(states.size(), 1);
    rig.camera->disconnectFromCamera();
}

// Values of the wrong kind for a status number. 1e300 is a JSON number, but no integer type of the
// usual sizes can hold it.
void TestGoProHero4Camera::wrongTypedStatusValuesChangeNothing_data()
{
    QTest::addColumn<QJsonValue>("wrong");
    QTest::newRow("text") << QJsonValue("2");
    QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    QTest::newRow("huge") << QJsonValue(1e300);
    QTest::newRow("boolean") << QJsonValue(true);
}

// A status value that can't be read as a number has to leave the last good value standing. It must
// not turn into 0, and it must not make the whole poll count as failed.
void TestGoProHero4Camera::wrongTypedStatusValuesChangeNothing()
{
    QFETCH(QJsonValue, wrong);
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    // With a tolerance of 2 the third failed poll in a row would disconnect. The test waits for
    // four polls, so a wrong count would show.
    rig.camera->update_connectionFailureCountTolerance(2);
    CameraSimulator::State &state = rig.sim.state();
    // Starts from a mode other than the first, so that a bad value read as 0 would visibly move
    // the mode index.
    state.mode = 1;
    state.subMode = 1;
    QVERIFY(rig.connect());
    const int photoMode = rig.camera->cameraModeIndex(2, 6);
    QTRY_COMPARE(rig.camera->currentCameraModeIndex(), photoMode);
    QTRY_COMPARE(rig.camera->batteryLevel(), 100.0f);
    const int remaining = rig.camera->remainingPhotos();
    // Created after the connect, so it should stay empty: the bad values cause no state change.
    QSignalSpy states(rig.camera.get(), &AbstractCamera::connectionStateChanged);
    for (int id : {2, 10, 34, 43, 44})
        state.statusOverrides.insert(id, wrong);
    QVERIFY(rig.waitForStatus(4));
    QCOMPARE(rig.camera->currentCameraModeIndex(), photoMode);
    QCOMPARE(rig.camera->batteryLevel(), 100.0f);
    QCOMPARE(rig.camera->remainingPhotos(), remaining);
    QCOMPARE(rig.camera->recordingState(), AbstractCamera::RS_Idle);
    // The other values of those replies are good ones: the poll goes on.
    QCOMPARE(rig.camera->connectionState(), AbstractCamera::CS_Connected);
    QVERIFY(states.isEmpty());
    // With the overrides gone, a new good value has to get through; the bad ones must not have
    // stopped the updates.
    state.statusOverrides.clear();
    state.remainingPhotos = 12;
    QTRY_COMPARE(rig.camera->remainingPhotos(), 12);
    rig.camera->disconnectFromCamera();
}

// Three ways for a poll to fail: a body that is not JSON, an HTTP error status and a reply cut
// short. The enum is passed as int, which a test column takes without registration.
void TestGoProHero4Camera::failedPollsUpToTheTolerance_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("garbage") << int(SimFault::Garbage);
    QTest::newRow("server error") << int(SimFault::HttpError);
    QTest::newRow("cut off") << int(SimFault::CloseEarly);
}

// Checks the boundary of the failure count on both sides: three failures in a row are survived,
// the fourth disconnects.
void TestGoProHero4Camera::failedPollsUpToTheTolerance()
{
    QFETCH(int, kind);
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    rig.camera->update_connectionFailureCountTolerance(3);
    QVERIFY(rig.connect());
    QSignalSpy log(rig.camera.get(), &AbstractCamera::loggerMessage);
    SimFault fault;
    fault.kind = SimFault::Kind(kind);
    // The fields for all three kinds are filled in each time, so that one block serves every row.
    fault.body = "no json here";
    fault.status = 500;
    fault.bytes = 20;
    fault.times = 3;
    rig.sim.setFault("/gp/gpControl/status", fault);
    // Three failures are tolerated; a good reply starts the count again.
    QVERIFY(rig.waitForStatus(5));
    QCOMPARE(rig.camera->connectionState(), AbstractCamera::CS_Connected);
    // The fault now lasts, so the failures can pass the limit.
    fault.times = -1;
    rig.sim.clearFaults();
    rig.sim.setFault("/gp/gpControl/status", fault);
    QTRY_COMPARE(rig.camera->connectionState(), AbstractCamera::CS_Disconnected);
    // The loss is logged once. The number in the text is the tolerance plus one: 3 tolerated and
    // the fourth that ended it make 4.
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().first().toString(), QStringLiteral("Connection with camera failed after 4 retries."));
    QCOMPARE(rig.camera->cameraModes()->count(), 0);
}

// The exact bytes expected on the wire for each operation. The names in the first column select
// the call in the test below.
void TestGoProHero4Camera::commandRequestBytes_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("record") << "record" << QByteArray("GET /gp/gpControl/command/shutter?p=1 HTTP/1.0\r\n\r\n");
    QTest::newRow("stop") << "stop" << QByteArray("GET /gp/gpControl/command/shutter?p=0 HTTP/1.0\r\n\r\n");
    QTest::newRow("tag") << "tag" << QByteArray("GET /gp/gpControl/command/storage/tag_moment HTTP/1.0\r\n\r\n");
    // The test asks for mode index 1 and the request says sub_mode=2: the index is a position in
    // the mode list, not the camera's own number.
    QTest::newRow("mode") << "mode" << QByteArray("GET /gp/gpControl/command/sub_mode?mode=0&sub_mode=2 HTTP/1.0\r\n\r\n");
    QTest::newRow("power off") << "power" << QByteArray("GET /gp/gpControl/command/system/sleep HTTP/1.0\r\n\r\n");
    QTest::newRow("stream") << "stream" << QByteArray("GET /gp/gpControl/execute?p1=gpStream&c1=restart HTTP/1.0\r\n\r\n");
    QTest::newRow("stream stop") << "streamstop" << QByteArray("GET /gp/gpControl/execute?p1=gpStream&c1=stop HTTP/1.0\r\n\r\n");
    QTest::newRow("media") << "media" << QByteArray("GET /gp/gpMediaList HTTP/1.0\r\n\r\n");
    // Folder and file name are joined with a slash, and the space in the name is sent as %20,
    // because a bare space would end the target in the request line.
    QTest::newRow("delete") << "delete"
                            << QByteArray("GET /gp/gpControl/command/storage/delete?p=100GOPRO/GOPR%200001.JPG HTTP/1.0\r\n\r\n");
    // The command is appended as it stands; the double slash is not collapsed.
    QTest::newRow("command") << "command" << QByteArray("GET /gp/gpControl//a HTTP/1.0\r\n\r\n");
}

// Runs one operation on a connected camera and compares the last request that is not a status poll
// with the expected bytes.
void TestGoProHero4Camera::commandRequestBytes()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, request);
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    QVERIFY(rig.connect());
    // The first status is awaited so that the mode is known, then the requests of the connect are
    // cleared away.
    QVERIFY(rig.waitForStatus(1));
    rig.sim.clearRequests();
    Reply reply;
    GoProHero4Camera *camera = rig.camera.get();
    // The false passed to startLivePreview() asks for a stream without a decoder.
    if (operation == "record")
        camera->startRecording(into(reply));
    else if (operation == "stop")
        camera->stopRecording(into(reply));
    else if (operation == "tag")
        camera->tagMoment(into(reply));
    else if (operation == "mode")
        camera->setCameraMode(1, into(reply));
    else if (operation == "power")
        camera->powerOffCamera(into(reply));
    else if (operation == "stream")
        camera->startLivePreview(into(reply), false);
    else if (operation == "streamstop")
        camera->stopLivePreview(into(reply));
    else if (operation == "media")
        camera->refreshMediaItems(into(reply), false);
    else if (operation == "delete")
        camera->deleteMediaFile("100GOPRO", "GOPR 0001.JPG", into(reply));
    else if (operation == "command")
        camera->sendCommand("//a", into(reply));
    QTRY_VERIFY(reply.done);
    QCOMPARE(lastRaw(rig.sim), request);
    // Follows the comparison, since this stop sends a request too and would become the last one.
    // It ends the preview that the stream row started.
    camera->stopLivePreview([](AppConstants::CommandResult, const QString &, const QByteArray &) {});
}

// An HTTP error has to reach the callback as an error, with a message that names the HTTP status.
// The camera is deliberately not connected, which also shows the url used before a description is
// known.
void TestGoProHero4Camera::nonSuccessReplyIsAnError()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    rig.sim.setFault("/gp/gpControl/command/shutter", SimFault::httpError(500, "{}"));
    Reply reply;
    rig.camera->startRecording(into(reply));
    QTRY_VERIFY(reply.done);
    QCOMPARE(reply.result, AppConstants::CR_Error);
    QVERIFY(reply.message.contains("HTTP status"));
    // Before any self-description the key itself is the url.
    QCOMPARE(rig.sim.requests().last().target, QByteArray("/gp/gpControl/GPCAMERA_SHUTTER?p=1"));
}

// Text that would damage the request line or lead out of the media folder is refused with an error
// before anything is sent.
void TestGoProHero4Camera::unsafeTargetsAreRefused()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    // A line break would begin a second request line. In the third string QStringLiteral keeps the
    // characters after the NUL, so the whole of it is handed over.
    for (const QString &command : {QStringLiteral("a\r\nGET /x"), QStringLiteral("a\tb"), QStringLiteral("a\0b")}) {
        Reply reply;
        rig.camera->sendCommand(command, into(reply));
        QTRY_VERIFY(reply.done);
        QCOMPARE(reply.result, AppConstants::CR_Error);
    }
    Reply reply;
    // The name ".." would point at the parent folder and not at a file in it.
    rig.camera->deleteMediaFile("100GOPRO", "..", into(reply));
    QTRY_VERIFY(reply.done);
    QCOMPARE(reply.result, AppConstants::CR_Error);
    QTest::qWait(100);
    // The camera was not connected, so there is no polling to filter out and the list has to be
    // entirely empty.
    QVERIFY(rig.sim.requests().isEmpty());
}

// Covers the mode changes that send nothing: indexes outside the list, and the mode that is
// already active.
void TestGoProHero4Camera::cameraModeErrors()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    QVERIFY(rig.connect());
    QTRY_COMPARE(rig.camera->currentCameraModeIndex(), 0);
    rig.sim.clearRequests();
    // One index before the first mode and one beyond the last.
    for (int index : {-1, 7}) {
        Reply reply;
        // Has to be announced before the call that logs it. The test also fails if the warning
        // does not come.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Illegal camera mode index: %1").arg(index)));
        rig.camera->setCameraMode(index, into(reply));
        QTRY_VERIFY(reply.done);
        QCOMPARE(reply.message, QStringLiteral("Illegal camera mode index: %1").arg(index));
    }
    Reply same;
    // Asking for the active mode counts as a success, although there is nothing to send.
    rig.camera->setCameraMode(0, into(same));
    QTRY_VERIFY(same.done);
    QCOMPARE(same.result, AppConstants::CR_Success);
    QVERIFY(matching(rig.sim.requestTargets(), "sub_mode").isEmpty());
}

// Checks which fields a small description gives, then that the filters narrow the choices as the
// status changes, and that a user's choice goes out as a request.
void TestGoProHero4Camera::settingsPageFollowsStatusAndFilters()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    // Set before the connect, so that the first status already carries them. With resolution value
    // 9 the filter leaves two frame rates.
    rig.sim.state().settings[2] = 9;
    rig.sim.state().settings[3] = 8;
    QVERIFY(rig.connect());
    GenericFieldList *page = rig.camera->settingsPage();
    // The full list in its order. A field added, dropped or moved by a change of the parser shows
    // up here.
    QCOMPARE(fieldLabels(page),
             QStringList({"Video Settings: Resolution", "Video Settings: Frames Per Second", "Video Settings: Protune",
                          "Video Settings: Reset Protune", "Setup: Streaming: Secondary Stream Bit Rate",
                          "Setup: Set Date and Time", "Delete: Delete Last File", "Camera Info: Version",
                          "Camera Info: Locate Camera", "Camera Status: Battery Level",
                          "Camera Status: SD Card Capacity"}));
    auto *fps = fieldLabelled<ComboBoxField>(page, "Frames Per Second");
    QVERIFY(fps);
    QAbstractItemModelTester rowsTester(fps->rows());
    // The page exists as soon as the camera is connected, but the rows are filtered by the current
    // settings, which come with a poll.
    QTRY_COMPARE(fps->rows()->count(), 2);
    QCOMPARE(fps->currentIndex(), 0);
    QCOMPARE(fieldLabelled<HeaderFooterTextField>(page, "Version")->footer(), QStringLiteral("4.0000"));

    rig.sim.clearRequests();
    // The row is not the value sent: row 1 of setting 3 stands for value 5, so the target ends in
    // /setting/3/5. Row 0 stands for value 8, as the index above shows.
    fps->set_currentIndex(1);
    QTRY_VERIFY(rig.sim.requestTargets().contains("/gp/gpControl/setting/3/5"));

    // Resolution 4K leaves only 30 frames per second.
    rig.sim.state().settings[3] = 8;
    rig.sim.state().settings[2] = 1;
    QTRY_COMPARE(fps->rows()->count(), 1);
    QCOMPARE(fps->rows()->at(0)->label(), QStringLiteral("30"));
    // Going back to the first resolution has to bring the second row back; the filter hides rows
    // and does not lose them.
    rig.sim.state().settings[2] = 9;
    QTRY_COMPARE(fps->rows()->count(), 2);

    auto *stream = fieldLabelled<ComboBoxField>(page, "Streaming: Secondary Stream Bit Rate");
    QVERIFY(stream && stream->payload().isEmpty());
    auto *protune = fieldLabelled<CheckboxField>(page, "Protune");
    rig.sim.state().settings[10] = 1;
    QTRY_VERIFY(protune->checked());
    // Cleared after the box has followed the status, so that the request found next belongs to the
    // user's change.
    rig.sim.clearRequests();
    protune->set_checked(false);
    QTRY_VERIFY(rig.sim.requestTargets().contains("/gp/gpControl/setting/10/0"));
}

// Label fragments and the part of the url that the matching request contains.
void TestGoProHero4Camera::deleteAllFilesAsksFirst_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("all files") << "Delete All" << QByteArray("delete/all");
    QTest::newRow("last file") << "Delete Last" << QByteArray("delete/last");
}

// Both delete buttons have to ask before they act: nothing is sent while the question is open or
// after a cancel, and one request goes out after the user agrees.
void TestGoProHero4Camera::deleteAllFilesAsksFirst()
{
    QFETCH(QString, label);
    QFETCH(QByteArray, request);
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::fixture("gpControl-Hero4Black.json")));
    QVERIFY(rig.connect());
    ButtonField *button = nullptr;
    // Searched by part of the label and without regard to case, because the full wording comes
    // from the camera's description.
    for (GenericField *field : rig.camera->settingsPage()->items()) {
        if (field->label().contains(label, Qt::CaseInsensitive))
            button = qobject_cast<ButtonField *>(field);
    }
    QVERIFY(button);
    QSignalSpy questions(rig.camera.get(), &AbstractCamera::showQuestionDialog);
    rig.sim.clearRequests();
    // Cancel goes first. If it sent the command after all, the check in the second round would
    // find the request.
    for (QuestionObject::Result answer : {QuestionObject::R_Cancel, QuestionObject::R_Ok}) {
        emit button->clicked();
        // Each round takes its question out of the spy, so one click has to give exactly one new
        // entry.
        QCOMPARE(questions.size(), 1);
        QTest::qWait(100);
        QVERIFY(matching(rig.sim.requestTargets(), request).isEmpty());
        emit questions.takeFirst().first().value<QuestionObject *>()->finished(answer);
    }
    QTRY_COMPARE(matching(rig.sim.requestTargets(), request).size(), 1);
    // Leaves time for a second request, which would bring the count to 2.
    QTest::qWait(200);
    QCOMPARE(matching(rig.sim.requestTargets(), request).size(), 1);
}

// A setting or a mode that the camera refuses shows the camera's value again
// and is told once; the return sends nothing.
void TestGoProHero4Camera::refusedChangesReturnToTheCameraValue()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    // Values that give two frame rates and a ticked Protune box, so that both fields have
    // something to change and to return to.
    rig.sim.state().settings[2] = 9;
    rig.sim.state().settings[3] = 8;
    rig.sim.state().settings[10] = 1;
    QVERIFY(rig.connect());
    GenericFieldList *page = rig.camera->settingsPage();
    auto *fps = fieldLabelled<ComboBoxField>(page, "Frames Per Second");
    auto *protune = fieldLabelled<CheckboxField>(page, "Protune");
    QTRY_COMPARE(fps->rows()->count(), 2);
    QTRY_VERIFY(protune->checked());
    QCOMPARE(fps->currentIndex(), 0);
    QSignalSpy messages(rig.camera.get(), &AbstractCamera::showMessageDialog);

    // The asterisk makes each setting fail, so one fault serves both fields.
    rig.sim.setFault("/gp/gpControl/setting/*", SimFault::httpError(500));
    rig.sim.clearRequests();
    fps->set_currentIndex(1);
    QTRY_COMPARE(messages.size(), 1);
    // Compared without waiting: by the time the message is out, the old row has to be selected
    // again.
    QCOMPARE(fps->currentIndex(), 0);
    QVERIFY(messages.first().at(1).toString().contains("Frames Per Second"));
    protune->set_checked(false);
    QTRY_COMPARE(messages.size(), 2);
    QVERIFY(protune->checked());
    QVERIFY(messages.last().at(1).toString().contains("Protune"));
    QTest::qWait(300);
    QCOMPARE(messages.size(), 2);
    // Two refused changes make two requests. If putting the old values back were sent as well,
    // there would be more.
    QCOMPARE(matching(rig.sim.requestTargets(), "/setting/").size(), 2);

    // A camera that does not answer refuses as well.
    rig.sim.setFault("/gp/gpControl/setting/*", SimFault::delay(5000));
    fps->set_currentIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 3, 6000);
    QCOMPARE(fps->currentIndex(), 0);

    // The mode of the controls page goes back the same way.
    GenericFieldList controls;
    rig.camera->populateCameraControls(&controls);
    // Relies on the mode selector being the first of the controls.
    auto *modes = qobject_cast<ComboBoxField *>(controls.at(0));
    QVERIFY(modes);
    QTRY_COMPARE(modes->currentIndex(), 0);
    rig.sim.setFault("/gp/gpControl/command/sub_mode", SimFault::httpError(500));
    modes->set_currentIndex(2);
    QTRY_COMPARE(messages.size(), 4);
    QCOMPARE(modes->currentIndex(), 0);
    QTest::qWait(300);
    // One request for the refused change and none for the return to index 0.
    QCOMPARE(matching(rig.sim.requestTargets(), "sub_mode").size(), 1);
    QCOMPARE(messages.size(), 4);
}

// The same checkbox is changed from two sides. A change that comes from the status must not be
// sent back to the camera, while a change made by the user must be.
void TestGoProHero4Camera::locateFromTheStatusSendsNothing()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    QVERIFY(rig.connect());
    auto *locate = fieldLabelled<CheckboxField>(rig.camera->settingsPage(), "Locate Camera");
    QVERIFY(locate);
    rig.sim.clearRequests();
    rig.sim.state().locate = true;
    QTRY_VERIFY(locate->checked());
    rig.sim.state().locate = false;
    QTRY_VERIFY(!locate->checked());
    // One more poll gives an echo of the status time to appear before the requests are examined.
    QVERIFY(rig.waitForStatus());
    QVERIFY(matching(rig.sim.requestTargets(), "locate").isEmpty());

    locate->set_checked(true);
    QTRY_COMPARE(matching(rig.sim.requestTargets(), "locate"), QList<QByteArray>{"/gp/gpControl/command/system/locate?p=1"});
    // Closes the circle: the simulator has carried out the command, so the request was not just
    // well formed but understood.
    QTRY_VERIFY(rig.sim.state().locate);
}

// A failed button command has to end in one message that quotes the button's caption, and a
// successful one in no message.
void TestGoProHero4Camera::failedCommandsTellTheUser()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    QVERIFY(rig.connect());
    QTRY_COMPARE(rig.camera->currentCameraModeIndex(), 0);
    GenericFieldList controls;
    rig.camera->populateCameraControls(&controls);
    QSignalSpy messages(rig.camera.get(), &AbstractCamera::showMessageDialog);
    rig.sim.setFault("/gp/gpControl/command/shutter", SimFault::httpError(500));
    rig.sim.setFault("/gp/gpControl/command/system/sleep", SimFault::httpError(500));
    for (const char *caption : {"Record", "Power off"}) {
        auto *button = fieldLabelled<ButtonField>(&controls, caption);
        QVERIFY(button && button->enabled());
        emit button->clicked();
        QTRY_COMPARE(messages.size(), 1);
        QVERIFY2(messages.first().at(1).toString().contains(QStringLiteral("\"%1\"").arg(caption)),
                 qPrintable(messages.first().at(1).toString()));
        // Emptied so that the count of 1 holds for the next button too.
        messages.clear();
    }
    rig.sim.clearFaults();
    emit fieldLabelled<ButtonField>(&controls, "Record")->clicked();
    QTRY_VERIFY(rig.sim.state().recording);
    // The recording has started by now; the wait is for a message that should not come.
    QTest::qWait(200);
    QVERIFY(messages.isEmpty());
    rig.camera->stopRecording(CommandCallback());
}

// Losing a connected camera gives one message with the camera's name. A connect that never
// succeeds gives none here.
void TestGoProHero4Camera::lostCameraIsToldOnce()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    rig.camera->update_name("Helmet");
    rig.camera->update_connectionFailureCountTolerance(2);
    QVERIFY(rig.connect());
    QSignalSpy messages(rig.camera.get(), &AbstractCamera::showMessageDialog);
    QSignalSpy states(rig.camera.get(), &AbstractCamera::connectionStateChanged);
    // Polls are turned away from here on, and with a tolerance of 2 the third failure in a row
    // ends the connection.
    rig.sim.setRefusing(CameraSimulator::Http, true);
    QTRY_COMPARE_WITH_TIMEOUT(rig.camera->connectionState(), AbstractCamera::CS_Disconnected, 10000);
    QTest::qWait(500);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().at(1).toString().contains("\"Helmet\""));
    // The pages close with the disconnect; the message comes after it.
    QVERIFY(!states.isEmpty());

    // A camera that never got connected is the connect's own failure.
    messages.clear();
    rig.camera->connectToCamera();
    QTRY_COMPARE_WITH_TIMEOUT(rig.camera->connectionState(), AbstractCamera::CS_Disconnected, 10000);
    QVERIFY(messages.isEmpty());
}

// After a power off sent by the user the disconnect is expected, so it must not be presented as a
// loss.
void TestGoProHero4Camera::poweredOffCameraIsNotReportedLost()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    rig.camera->update_connectionFailureCountTolerance(2);
    QVERIFY(rig.connect());
    QSignalSpy messages(rig.camera.get(), &AbstractCamera::showMessageDialog);
    Reply off;
    rig.camera->powerOffCamera(into(off));
    QTRY_VERIFY(off.done);
    QCOMPARE(off.result, AppConstants::CR_Success);
    QTRY_COMPARE_WITH_TIMEOUT(rig.camera->connectionState(), AbstractCamera::CS_Disconnected, 10000);
    QTest::qWait(300);
    QVERIFY(messages.isEmpty());
}

// Every row is valid JSON, so parsing succeeds and the refusal has to come from a look at the
// contents. They range from the wrong outer shape to modes without a usable setting.
void TestGoProHero4Camera::notACameraDescription_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("array") << QByteArray("[1, 2]");
    QTest::newRow("modes of another kind") << QByteArray(R"({"modes": {"value": 0}, "settings": []})");
    QTest::newRow("no modes") << QByteArray(R"({"modes": [], "commands": []})");
    QTest::newRow("modes without settings") << QByteArray(R"({"modes": [{"value": 0, "settings": []}]})");
    // Of the right shape, but nothing the page could show.
    QTest::newRow("array of an empty object") << QByteArray("[{}]");
    QTest::newRow("array of a setting") << QByteArray(R"([{"id": 2}])");
    QTest::newRow("settings that are no objects") << QByteArray(R"({"modes": [{"settings": [1, 2]}]})");
}

// A reply that parses but describes no camera has to end the connect at once, without passing
// through the connected state and without leaving anything on the pages.
void TestGoProHero4Camera::notACameraDescription()
{
    QFETCH(QByteArray, description);
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    rig.sim.setFault("/gp/gpControl", SimFault::garbage(description), "http");
    QSignalSpy states(rig.camera.get(), &AbstractCamera::connectionStateChanged);
    rig.camera->connectToCamera();
    QTRY_COMPARE(rig.camera->connectionState(), AbstractCamera::CS_Disconnected);
    // Looks at the whole history and not just the final state, since a short visit to connected
    // would otherwise go unnoticed.
    for (const QList<QVariant> &state : states)
        QVERIFY(state.first().value<AbstractCamera::ConnectionState>() != AbstractCamera::CS_Connected);
    // One answer suffices: the camera is not polled up to its tolerance.
    QCOMPARE(rig.sim.requestsTo("/gp/gpControl", "http").size(), 1);
    QVERIFY(rig.camera->getConnectionErrorString().contains("does not describe itself as a camera"));
    QCOMPARE(rig.camera->cameraModes()->count(), 0);
    QCOMPARE(rig.camera->settingsPage()->count(), 0);

    // The next connect to a real camera forgets the message.
    rig.sim.clearFaults();
    QVERIFY(rig.connect());
    QVERIFY(!rig.camera->getConnectionErrorString().contains("does not describe itself"));
}

// The connection error keeps its text and says in one more line why.
void TestGoProHero4Camera::failedConnectSaysWhy_data()
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("reason");
    QTest::newRow("silent") << "silent" << "The camera did not answer in time.";
    QTest::newRow("refusing") << "refusing" << "The camera refused the connection.";
    QTest::newRow("older generation") << "hero3" << "answered as a HERO2 or HERO3 camera";
    QTest::newRow("web server") << "garbage" << "answered, but not with a camera's description";
    QTest::newRow("no camera") << "no-modes" << "does not describe itself as a camera";
}

void TestGoProHero4Camera::failedConnectSaysWhy()
{
    QFETCH(QString, camera);
    QFETCH(QString, reason);
    // Shortens the waiting for the silent camera. The ceiling is static and outlives this test, so
    // it has to be taken back below.
    AbstractDownloader::setTimeoutCeiling(300);
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    // Exists in every row but is started in one. There the camera is pointed at its port and so
    // talks to a device of the older kind.
    Hero3Simulator older;
    if (camera == QLatin1String("hero3")) {
        QString error;
        QVERIFY2(older.start(Hero3Simulator::Options(), &error), qPrintable(error));
        rig.camera->update_cameraPort(older.commandPort());
    }
    if (camera == QLatin1String("silent"))
        rig.sim.setFault("/gp/gpControl", SimFault::silent(), "http");
    if (camera == QLatin1String("refusing"))
        rig.sim.setRefusing(CameraSimulator::Http, true);
    if (camera == QLatin1String("garbage"))
        rig.sim.setFault("/gp/gpControl", SimFault::garbage(), "http");
    if (camera == QLatin1String("no-modes"))
        rig.sim.setFault("/gp/gpControl", SimFault::garbage("{\"modes\": []}"), "http");
    rig.camera->update_connectionFailureCountTolerance(1);
    rig.camera->connectToCamera();
    // The outcome is kept in a variable and not checked on the spot: a failing QVERIFY returns
    // from the function and would leave the shortened time-out in place for later tests.
    const bool ended = waitUntil([&] { return rig.camera->connectionState() == AbstractCamera::CS_Disconnected; }, 15000);
    AbstractDownloader::setTimeoutCeiling(0);
    QVERIFY(ended);
    const QStringList lines = rig.camera->getConnectionErrorString().split(QLatin1Char('\n'));
    // The usual text is one line and the reason adds one, so exactly two are expected.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith("Error while connecting to the camera."));
    QVERIFY2(lines.at(1).contains(reason), qPrintable(lines.at(1)));

    // The next connect starts without the old reason.
    rig.sim.clearFaults();
    rig.sim.setRefusing(CameraSimulator::Http, false);
    // The row with the older camera moved the port away; the other rows set the same port again.
    rig.camera->update_cameraPort(rig.sim.httpPort());
    QVERIFY(rig.connect());
    QVERIFY(!rig.camera->getConnectionErrorString().contains(QLatin1Char('\n')));
}

// Replies that parse but hold no usable status. The third has a good settings map, which does not
// make up for the bad status; in the last one no single value is of the right type.
void TestGoProHero4Camera::statusWithoutStatusMapIsAFailedPoll_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("array") << QByteArray("[]");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("status not a map") << QByteArray(R"({"status": 5, "settings": {"2": 1}})");
    QTest::newRow("string") << QByteArray(R"("ok")");
    QTest::newRow("only wrong values")
        << QByteArray(R"({"status": {"2": "3", "10": null, "43": true, "44": 1e300}, "settings": {"2": "1"}})");
}

// Such replies count as failed polls, just as unreadable ones do, so with a tolerance of 3 the
// fourth ends the connection.
void TestGoProHero4Camera::statusWithoutStatusMapIsAFailedPoll()
{
    QFETCH(QByteArray, reply);
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    rig.camera->update_connectionFailureCountTolerance(3);
    QVERIFY(rig.connect());
    QSignalSpy log(rig.camera.get(), &AbstractCamera::loggerMessage);
    rig.sim.setFault("/gp/gpControl/status", SimFault::garbage(reply));
    QTRY_COMPARE(rig.camera->connectionState(), AbstractCamera::CS_Disconnected);
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().first().toString(), QStringLiteral("Connection with camera failed after 4 retries."));
}

// A button is left out when its url is absent or empty, since pressing it could do nothing. Of the
// four commands two go for that reason; the SD card entry also has no url but is not a button, so
// it stays.
void TestGoProHero4Camera::buttonWithoutUrlIsNotOffered()
{
    Hero4Rig rig;
    CameraSimulator::Options options;
    options.selfDescription = R"({"modes": [{"value": 0, "settings": [{"id": 2, "options": [{"value": 1}]}]}],
        "commands": [{"key": "GPCAMERA_PLAIN", "display_name": "No url", "widget_type": "button"},
                     {"key": "GPCAMERA_BLANK", "display_name": "Blank url", "url": "", "widget_type": "button"},
                     {"key": "GPCAMERA_SDCARD_CAPACITY_ID", "display_name": "SD Card Capacity", "widget_type": "child"},
                     {"key": "GPCAMERA_REAL", "display_name": "Real", "url": "/command/real", "widget_type": "button"}],
        "display_hints": [{"key": "G", "display_name": "Group", "settings": [],
            "commands": [{"command_key": "GPCAMERA_PLAIN"}, {"command_key": "GPCAMERA_BLANK"},
                         {"command_key": "GPCAMERA_SDCARD_CAPACITY_ID"}, {"command_key": "GPCAMERA_REAL"}]}]})";
    QVERIFY(rig.start(QString(), CameraModel::GoPro_Hero_4, options));
    QVERIFY(rig.connect());
    QCOMPARE(fieldLabels(rig.camera->settingsPage()), QStringList({"Group: SD Card Capacity", "Group: Real"}));
}

// If the camera refuses the stream, the preview must not count as active, keep a decoder or send
// keep-alives.
void TestGoProHero4Camera::refusedPreviewStartStartsNothing()
{
    Hero4Rig rig;
    QUdpSocket streamSink;
    QVERIFY(startStreaming(rig, streamSink));
    rig.sim.setFault("/gp/gpControl/execute*", SimFault::httpError(500));
    Reply started;
    // A decoder is asked for here, so that the check below shows it was removed again.
    rig.camera->startLivePreview(into(started), true);
    QTRY_VERIFY(started.done);
    QCOMPARE(started.result, AppConstants::CR_Error);
    QVERIFY(!rig.camera->liveStreamDecoder());
    QVERIFY(!rig.camera->livePreviewActive());
    // Longer than the gap between two keep-alives, so a timer left running would have fired.
    QTest::qWait(2800);
    QCOMPARE(rig.sim.keepAliveCount(), 0);

    // The next start, once the camera takes it, runs as usual.
    rig.sim.clearFaults();
    Reply again;
    rig.camera->startLivePreview(into(again), false);
    QTRY_VERIFY(again.done);
    QCOMPARE(again.result, AppConstants::CR_Success);
    QTRY_VERIFY_WITH_TIMEOUT(rig.sim.keepAliveCount() >= 1, 4000);
    rig.camera->stopLivePreview(CommandCallback());
}

// Stepping through a date and time field must not send each value on the way. The last one goes
// out once, either on save or when the field has been left alone for a while.
void TestGoProHero4Camera::dateTimeSendsOnceWhenSettled()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    QVERIFY(rig.connect());
    auto *field = fieldLabelled<DateTimeField>(rig.camera->settingsPage(), "Set Date and Time");
    QVERIFY(field);
    rig.sim.clearRequests();
    // Five changes from 23:51:59 to 23:55:59; just the last may reach the camera.
    for (int minute = 1; minute <= 5; ++minute)
        field->set_dateTime(QDateTime(QDate(2020, 12, 31), QTime(23, 50 + minute, 59)));
    emit rig.camera->settingsPage()->save();
    QTRY_COMPARE(matching(rig.sim.requestTargets(), "date_time").size(), 1);
    // Six bytes in hex: year 20 is 14, month 12 is 0c, day 31 is 1f, then hour 23, minute 55 and
    // second 59 as 17, 37 and 3b.
    QCOMPARE(matching(rig.sim.requestTargets(), "date_time").first(),
             QByteArray("/gp/gpControl/command/setup/date_time?p=%14%0c%1f%17%37%3b"));
    // This time nobody saves, so the field has to send by itself within the 3 seconds allowed.
    field->set_dateTime(QDateTime(QDate(2018, 3, 5), QTime(14, 7, 9)));
    QTRY_COMPARE_WITH_TIMEOUT(matching(rig.sim.requestTargets(), "date_time").size(), 2, 3000);
    QCOMPARE(matching(rig.sim.requestTargets(), "date_time").last(),
             QByteArray("/gp/gpControl/command/setup/date_time?p=%12%03%05%0e%07%09"));
}

// The year is sent as one byte counted from 2000: 2018 gives 18, hex 12, and 2255 gives ff. The
// years just outside, 1999 and 2256, don't fit and give an empty parameter.
void TestGoProHero4Camera::dateTimeParameter_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QString>("parameter");
    QTest::newRow("2018") << QDateTime(QDate(2018, 3, 5), QTime(14, 7, 9)) << "%12%03%05%0e%07%09";
    QTest::newRow("2000") << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)) << "%00%01%01%00%00%00";
    QTest::newRow("2255") << QDateTime(QDate(2255, 12, 31), QTime(23, 59, 59)) << "%ff%0c%1f%17%3b%3b";
    QTest::newRow("1999") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)) << "";
    QTest::newRow("2256") << QDateTime(QDate(2256, 1, 1), QTime(0, 0, 0)) << "";
}

void TestGoProHero4Camera::dateTimeParameter()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(QString, parameter);
    QCOMPARE(GoProSettingsPage::dateTimeParameter(dateTime), parameter);
}

// Covers three power offs: without a connection, while a recording can't be stopped, and after a
// stop that works.
void TestGoProHero4Camera::powerOffWhileRecordingIsBounded()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    // An unconnected camera still has to answer the callback, with an error.
    Reply notConnected;
    rig.camera->powerOffCamera(into(notConnected));
    QTRY_VERIFY(notConnected.done);
    QCOMPARE(notConnected.result, AppConstants::CR_Error);

    QVERIFY(rig.connect());
    rig.sim.state().recording = true;
    QTRY_COMPARE(rig.camera->recordingState(), AbstractCamera::RS_Video);
    // The camera ignores the stop: the power off gives up instead of looping.
    rig.sim.setFault("/gp/gpControl/command/shutter", SimFault::httpError(500));
    rig.sim.clearRequests();
    Reply reply;
    rig.camera->powerOffCamera(into(reply));
    // The stop is tried several times with pauses for the status to change, hence the long limit.
    QTRY_VERIFY_WITH_TIMEOUT(reply.done, 15000);
    QCOMPARE(reply.result, AppConstants::CR_Error);
    QCOMPARE(matching(rig.sim.requestTargets(), "shutter?p=0").size(), GoProHero4Camera::MaxPowerOffStops);
    // The power command must not go out while the camera is still recording.
    QVERIFY(matching(rig.sim.requestTargets(), "sleep").isEmpty());

    // A stop that the camera obeys is followed by the power command.
    rig.sim.clearFaults();
    Reply off;
    rig.camera->powerOffCamera(into(off));
    QTRY_VERIFY_WITH_TIMEOUT(off.done, 10000);
    QCOMPARE(matching(rig.sim.requestTargets(), "sleep").size(), 1);
}

// Follows a preview from start to stop: active at once, a second start merely reported,
// keep-alives at a steady distance, and silence after the stop.
void TestGoProHero4Camera::liveStreamKeepAliveAndStop()
{
    Hero4Rig rig;
    QUdpSocket streamSink;
    QVERIFY(startStreaming(rig, streamSink));
    Reply started;
    QElapsedTimer clock;
    rig.camera->startLivePreview(into(started), false);
    // Checked before the answer has come: the preview counts as active from the call on.
    QVERIFY(rig.camera->livePreviewActive());
    QTRY_VERIFY(started.done);
    clock.start();
    Reply again;
    rig.camera->startLivePreview(into(again), false);
    QTRY_VERIFY(again.done);
    QCOMPARE(again.message, QStringLiteral("Preview is already active"));

    // A disconnect leaves the stream running.
    rig.camera->disconnectFromCamera();
    QTRY_VERIFY_WITH_TIMEOUT(rig.sim.keepAliveCount() >= 2, 7000);
    // A lower limit, so that keep-alives sent too often fail as well: the second must not come
    // before 4.5 seconds after the start was answered.
    QVERIFY(clock.elapsed() >= 4500);
    Reply stopped;
    rig.camera->stopLivePreview(into(stopped));
    // The stop also takes effect at once, without waiting for the camera.
    QVERIFY(!rig.camera->livePreviewActive());
    QTRY_VERIFY(stopped.done);
    const int count = rig.sim.keepAliveCount();
    // Long enough for another keep-alive to fall due if the timer had not been stopped.
    QTest::qWait(2700);
    QCOMPARE(rig.sim.keepAliveCount(), count);
    for (const SimRequestRecord &datagram : rig.sim.requests()) {
        if (datagram.server == QLatin1String("stream"))
            QCOMPARE(datagram.raw, QByteArray("_GPHD_:0:0:2:0.0\n"));
    }
}

// This description offers no stream commands, so the urls for start and stop have to come from the
// program's own fallback.
void TestGoProHero4Camera::liveStreamFallsBackWithoutServices()
{
    Hero4Rig rig;
    CameraSimulator::Options options;
    options.selfDescription = R"({"modes": [{"value": 0, "settings": [{"id": 68, "options": [{"value": 0}]}]}]})";
    options.stream = false;
    QVERIFY(rig.start(QString(), CameraModel::GoPro_Hero_4, options));
    QVERIFY(rig.connect());
    Reply reply;
    rig.camera->startLivePreview(into(reply), false);
    QTRY_VERIFY(reply.done);
    rig.camera->stopLivePreview(into(reply));
    // The Reply is used a second time and its flag is already true, so the wait is for the request
    // itself.
    QTRY_VERIFY(rig.sim.requestTargets().contains("/gp/gpControl/execute?p1=gpStream&c1=stop"));
    QVERIFY(rig.sim.requestTargets().contains("/gp/gpControl/execute?p1=gpStream&c1=restart"));
}

// The decoder appears with the call that starts the preview and goes with the call that stops it,
// both before the camera has answered.
void TestGoProHero4Camera::liveStreamDecoderLivesWithThePreview()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    Reply started;
    rig.camera->startLivePreview(into(started), true);
    AbstractLiveStreamDecoder *decoder = rig.camera->liveStreamDecoder();
    QVERIFY(decoder);
    QTRY_VERIFY(started.done);
    Reply again;
    rig.camera->startLivePreview(into(again), true);
    // A second start has to keep the decoder: a new one would leave a view holding the old
    // pointer.
    QCOMPARE(rig.camera->liveStreamDecoder(), decoder);
    QTRY_VERIFY(again.done);
    Reply stopped;
    rig.camera->stopLivePreview(into(stopped));
    QVERIFY(!rig.camera->liveStreamDecoder());
    QTRY_VERIFY(stopped.done);
}

// Calls start and stop in quick succession and checks that the camera receives them in the order
// of the calls and that each callback is answered.
void TestGoProHero4Camera::liveStreamStopAndStartKeepTheirOrder()
{
    Hero4Rig rig;
    QUdpSocket streamSink;
    QVERIFY(startStreaming(rig, streamSink));
    // Reads the simulator's list anew at each call, so that later checks see the requests sent
    // since.
    const auto streamRequests = [&rig] { return matching(rig.sim.requestTargets(), "p1=gpStream"); };

    // A stop before the start's answer leaves the preview stopped, so that
    // the next start is not taken for one already running.
    Reply started, stopped;
    rig.camera->startLivePreview(into(started), false);
    rig.camera->stopLivePreview(into(stopped));
    QTRY_VERIFY(started.done && stopped.done);
    QVERIFY(!rig.camera->livePreviewActive());

    // Stop and start at once, as closing and reopening the page does: the
    // camera gets them in that order and streams.
    Reply again, stoppedAgain, restarted;
    rig.camera->startLivePreview(into(again), false);
    QTRY_VERIFY(again.done);
    // An empty message tells a real start from one answered with "Preview is already active",
    // which the stop before it must have ruled out.
    QVERIFY(again.message.isEmpty());
    rig.camera->stopLivePreview(into(stoppedAgain));
    rig.camera->startLivePreview(into(restarted), false);
    QTRY_VERIFY(stoppedAgain.done && restarted.done);
    QVERIFY(restarted.message.isEmpty());
    QVERIFY(streamRequests().last().endsWith("c1=restart"));
    QVERIFY(rig.sim.streamRequested());
    QVERIFY(rig.camera->livePreviewActive());

    // A start waiting behind a stop is void once another stop follows.
    Reply last, voided, lastStop;
    rig.camera->stopLivePreview(into(last));
    rig.camera->startLivePreview(into(voided), false);
    rig.camera->stopLivePreview(into(lastStop));
    QTRY_VERIFY(last.done && voided.done && lastStop.done);
    QCOMPARE(voided.message, QStringLiteral("Preview was stopped"));
    QVERIFY(streamRequests().last().endsWith("c1=stop"));
    QVERIFY(!rig.sim.streamRequested());
}

// A disconnect has to empty the media list, settings page and mode list and reset the mode index.
// Doing it twice does no harm, and a new connect fills the page again.
void TestGoProHero4Camera::disconnectClearsThePage()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    QVERIFY(rig.connect());
    QTRY_COMPARE(rig.camera->currentCameraModeIndex(), 0);
    QSignalSpy states(rig.camera.get(), &AbstractCamera::connectionStateChanged);
    rig.camera->mediaItems()->append(new TestMediaItem("GOPR0001.JPG", MediaItem::MT_Photo, 10, QDateTime()));
    rig.camera->disconnectFromCamera();
    QCOMPARE(states.size(), 2);
    QCOMPARE(rig.camera->mediaItems()->count(), 0);
    QCOMPARE(rig.camera->settingsPage()->count(), 0);
    QCOMPARE(rig.camera->cameraModes()->count(), 0);
    QCOMPARE(rig.camera->currentCameraModeIndex(), -1);
    rig.camera->disconnectFromCamera();
    // Two state changes for each call, even when the camera was disconnected already.
    QCOMPARE(states.size(), 4);
    QVERIFY(rig.connect());
    // The same eleven fields that the settings page test lists by name.
    QCOMPARE(rig.camera->settingsPage()->count(), 11);
}

// A camera that announces its shutdown is disconnected without the
// disconnect steps; the user may connect it again at once.
void TestGoProHero4Camera::connectAfterShutdownReadsTheCameraOnce()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    QVERIFY(rig.connect());
    // Taken from the first connect as the measure for the second.
    const int modes = rig.camera->cameraModes()->count();
    const int settings = rig.camera->settingsPage()->count();
    QVERIFY(modes > 0);
    rig.sim.setFault("/gp/gpControl/status", SimFault::garbage(R"({"state": {"shutdown_pending": 1}})"));
    QTRY_COMPARE(rig.camera->connectionState(), AbstractCamera::CS_Disconnected);
    rig.sim.clearFaults();
    QVERIFY(rig.connect());
    // If the lists of the first connection were still there when the description is read again,
    // the counts would double.
    QCOMPARE(rig.camera->cameraModes()->count(), modes);
    QCOMPARE(rig.camera->settingsPage()->count(), settings);
    rig.camera->disconnectFromCamera();
}

// Supplies main() with an application object, whose event loop the network code and timers need.
// The class is declared in a source file, so its moc code has to be included after it.
QTEST_MAIN(TestGoProHero4Camera)
#include "tst_goprohero4camera.moc"
