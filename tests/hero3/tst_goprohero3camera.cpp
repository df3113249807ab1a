/*
 * Runs a GoProHero3Camera against a Hero3Simulator on loopback and checks both ends: what the
 * driver reports and which requests the simulator logged. init() gives each test a fresh rig that
 * is started but not connected, so a test can set faults, the failure tolerance or the simulated
 * state before it calls connect(). The driver then polls by itself at the rig's interval of 100
 * ms, so results are mostly awaited as conditions. Fixed waits stand mostly where nothing more may
 * be sent.
 */
#include "camerasimulator.h"
#include "formfield.h"
#include "hero3rig.h"

#include "camera/abstractdownloader.h"
#include "camera/cameramodellist.h"
#include "drivers/hero3/hero3records.h"
#include "livepreview/abstractlivestreamdecoder.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/datetimefield.h"
#include "qmlmodels/questionobject.h"

#include <QSignalSpy>

namespace {

// Global because a Qt message handler is a plain function and cannot carry an object of its own.
QStringList s_log;

// Messages are kept and not printed while this handler is installed.
void collectMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_log << message;
}

} // namespace

// The HERO2/HERO3 driver against the simulated camera: the connect and
// disconnect sequences, the poll cycle and its failures, and the commands.
class TestGoProHero3Camera : public QObject
{
    Q_OBJECT

    QObject m_owner;
    // Replaced for each test. The rig declares its camera after the simulator, so the camera is
    // destroyed first, while the simulator still exists.
    std::unique_ptr<Hero3Rig> m_rig;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void constructorDefaults();
    void connectPollAndDisconnect();
    void hero2AsksForTheBaseRecord();
    void cameraSwitchedOffEndsTheCycle();
    void refusedPasswordRecordEndsTheConnect();
    void secondConnectStartsNothingNew();
    void timeoutDuringConnect();
    void failedConnectSaysWhy_data();
    void failedConnectSaysWhy();
    void wrongPasswordDisconnectsWithoutShowingIt();
    void goodRepliesResetTheFailureCount();
    void shortRecordIsAFailedPoll();
    void oversizedRecordIsAFailedPoll();
    void missingCameraInformationIsNoFailedPoll();
    void modesRecordingAndPhotos();
    void commandsWithPlaceholders();
    void powerOffDisconnects();
    void cameraInformation();
    void unknownFiguresKeepTheLastGoodOnes();
    void cameraDate();
    void deletesAskFirstAndSendThePassword();
    void previewDecoderGoesWithTheConnection();
};

void TestGoProHero3Camera::initTestCase()
{
    // Fetched before the first camera is made. m_owner is declared before m_rig and so outlives
    // the last rig.
    CameraModelList::instance(&m_owner);
}

// Runs before each test and each data row. If a check fails here, QtTest does not run the test
// itself.
void TestGoProHero3Camera::init()
{
    m_rig.reset(new Hero3Rig);
    Hero3Simulator::Options options;
    options.hls = false;
    QVERIFY(m_rig->start(Hero3Simulator::Hero3Black, options));
}

void TestGoProHero3Camera::cleanup()
{
    m_rig.reset();
    // Objects given to deleteLater() are destroyed here, so that none of them lives on into the
    // next test's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Uses a camera of its own that never connects, so the values come from the constructor alone.
void TestGoProHero3Camera::constructorDefaults()
{
    GoProHero3Camera camera("Old", CameraModel::GoPro_Hero_3, nullptr);
    QCOMPARE(camera.ip(), QString("10.5.5.9"));
    // The main page shows a stored camera's model, offered or not.
    QVERIFY(camera.model());
    QCOMPARE(camera.model()->name(), QString("GoPro Hero 3 / 3+"));
    QCOMPARE(camera.model()->cameraBrand(), CameraModel::CB_GoProOldType);
    QCOMPARE(camera.modelId(), CameraModel::GoPro_Hero_3);
    QVERIFY(!camera.requiresPairing());
    QVERIFY(camera.hasLivePreview() && camera.hasMediaBrowser() && camera.hasPowerOff() && !camera.hasTagMoment());
    QCOMPARE(camera.cameraPort(), 8080);
    QCOMPARE(camera.cameraModes()->count(), 3);
    QCOMPARE(camera.cameraModes()->at(2)->label(), QString("Burst"));
    QCOMPARE(camera.currentCameraModeIndex(), 0);
    // Built from the default address and media port checked above.
    QCOMPARE(camera.livePreviewUrl(), QString("http://10.5.5.9:8080/live/amba.m3u8"));
    QVERIFY(camera.getConnectionErrorString().endsWith("The default Wifi password is 'kelpwinds' if you have not changed it."));
    // The number is the stored form of the model, 1 for a HERO3 here and 0 for a HERO2 below.
    // Renumbering the enum would change what saved cameras are restored as.
    QCOMPARE(camera.saveToStorage().value("modelId").toInt(), 1);

    // A stored camera of this generation is made again by the factory.
    std::unique_ptr<AbstractCamera> restored(
        dynamic_cast<AbstractCamera *>(camera.createFromStorage(QVariantMap {{"modelId", 0}})));
    // Fails on a null result as well as on another class, before the next line uses the pointer.
    QVERIFY(qobject_cast<GoProHero3Camera *>(restored.get()));
    QCOMPARE(restored->modelId(), CameraModel::GoPro_Hero_2);
}

// Follows one camera through connect, polling, a change of state at the camera, disconnect and a
// second connect. The order matters, as the last part relies on what the disconnect cleared.
void TestGoProHero3Camera::connectPollAndDisconnect()
{
    GoProHero3Camera *camera = m_rig->camera.get();
    QSignalSpy states(camera, &AbstractCamera::connectionStateChanged);
    QVERIFY(m_rig->connect());
    // Exactly two changes: one away from the initial state and one to CS_Connected.
    QCOMPARE(states.size(), 2);
    // The first power-on goes out before the password is known, the second with it.
    const QList<QByteArray> first = m_rig->sim.requestTargets().mid(0, 4);
    QCOMPARE(first.at(0), QByteArray("/bacpac/PW?t=&p=%01"));
    QCOMPARE(first.at(1), QByteArray("/bacpac/sd"));
    QCOMPARE(first.at(2), QByteArray("/bacpac/PW?t=goprohero&p=%01"));
    QCOMPARE(first.at(3), QByteArray("/bacpac/cv"));
    QCOMPARE(camera->password(), QString("goprohero"));
    QCOMPARE(camera->reportedCameraType(), 3);

    // The checks that follow need replies from the poll cycle, which starts only after the
    // connect.
    QVERIFY(m_rig->waitForCameraStatus());
    QVERIFY(m_rig->sim.requestTargets().contains("/bacpac/se?t=goprohero"));
    QVERIFY(m_rig->sim.requestTargets().contains("/camera/sx?t=goprohero"));
    // Type 3 is asked for the extended record only; the base record belongs to the older type.
    QVERIFY(!m_rig->sim.requestTargets().contains("/camera/se?t=goprohero"));
    // Once the camera information has arrived it is not asked for again, although several cycles
    // have passed.
    QCOMPARE(m_rig->sim.requestsTo("/camera/cv").size(), 1);
    QCOMPARE(camera->cameraName(), QString("HERO3 Black Edition"));
    QCOMPARE(camera->batteryLevel(), 100.0f);
    QCOMPARE(camera->remainingPhotos(), 1520);
    QCOMPARE(camera->remainingRecordingDuration(), 90);
    QCOMPARE(camera->currentCameraModeIndex(), 0);
    QVERIFY(camera->settingsFields()->count() > 4);

    m_rig->sim.state().batteryLevel = 1;
    m_rig->sim.state().mode = 2;
    // Waiting for the mode serves the battery too: the next line has no wait and counts on the new
    // level being there already. Level 1 is one of three steps, 100 / 3 = 33.3.
    QVERIFY(waitUntil([&] { return camera->currentCameraModeIndex() == 2; }));
    QCOMPARE(camera->batteryLevel(), 33.333332f);

    // The disconnect takes effect within the call, so the next checks need no wait. Mode and
    // settings are cleared, but the password is kept.
    camera->disconnectFromCamera();
    QCOMPARE(camera->connectionState(), AbstractCamera::CS_Disconnected);
    QCOMPARE(camera->currentCameraModeIndex(), -1);
    QCOMPARE(camera->settingsFields()->count(), 0);
    QCOMPARE(camera->password(), QString("goprohero"));
    const int requests = m_rig->sim.requests().size();
    QTest::qWait(400);
    // 400 ms would hold about four poll cycles. One more request is allowed, as it may have been
    // on its way when the count was taken.
    QVERIFY(m_rig->sim.requests().size() <= requests + 1);

    // Connecting again loads the dialog once more, not twice.
    QVERIFY(m_rig->connect());
    QVERIFY(m_rig->waitForCameraStatus(3));
    // The count is taken after some records and compared after two more; a dialog built anew for
    // each record would have grown.
    const int fields = camera->settingsFields()->count();
    QVERIFY(m_rig->waitForCameraStatus(2));
    QCOMPARE(camera->settingsFields()->count(), fields);
}

// Replaces the rig from init(), because the model is fixed when the rig starts.
void TestGoProHero3Camera::hero2AsksForTheBaseRecord()
{
    m_rig.reset(new Hero3Rig);
    Hero3Simulator::Options options;
    options.hls = false;
    QVERIFY(m_rig->start(Hero3Simulator::Hero2, options));
    QVERIFY(m_rig->connect());
    QVERIFY(m_rig->waitForCameraStatus());
    QVERIFY(m_rig->sim.requestTargets().contains("/camera/se?t=goprohero"));
    // Type and record go together: the HERO2 is never asked for the extended record.
    QVERIFY(m_rig->sim.requestsTo("/camera/sx").isEmpty());
    // The value must be set to -1 explicitly, as a name absent from a Qt map of integers would
    // read as 0.
    QCOMPARE(m_rig->camera->reportedSettingValues().value("CAMERA_FRAME_RATE_ID"), -1);
    QCOMPARE(m_rig->camera->cameraName(), QString("HD HERO2"));
}

// With the camera's power off, a cycle stops after the first status request: the connection stays
// up, the camera record is not asked for, and the last battery level remains.
void TestGoProHero3Camera::cameraSwitchedOffEndsTheCycle()
{
    QVERIFY(m_rig->connect());
    QVERIFY(m_rig->waitForCameraStatus(1));
    m_rig->sim.state().power = false;
    // Cleared so that the log shows only what is sent after the switch-off.
    m_rig->sim.clearRequests();
    // Four of these requests show that polling goes on, which gives the missing camera record its
    // meaning.
    QVERIFY(waitUntil([&] { return m_rig->sim.requestsTo("/bacpac/se").size() >= 4; }));
    QVERIFY(m_rig->sim.requestsTo("/camera/sx").isEmpty());
    QCOMPARE(m_rig->camera->connectionState(), AbstractCamera::CS_Connected);
    QCOMPARE(m_rig->camera->batteryLevel(), 100.0f);
}

void TestGoProHero3Camera::refusedPasswordRecordEndsTheConnect()
{
    // The second byte, 5, fits the five letters after it, so the first byte, 1 where a good record
    // has 0, is what must cause the refusal.
    m_rig->sim.setFault("/bacpac/sd", SimFault::garbage(QByteArray("\x01\x05hello", 7)));
    m_rig->camera->connectToCamera();
    QVERIFY(waitUntil([&] { return m_rig->camera->connectionState() == AbstractCamera::CS_Disconnected; }));
    // This request follows the password record in the connect sequence, so its absence shows that
    // the sequence stopped there.
    QVERIFY(m_rig->sim.requestsTo("/bacpac/cv").isEmpty());
    QVERIFY(m_rig->camera->password().isEmpty());

    m_rig->sim.clearFaults();
    // An empty reply has not even the first byte to look at and must end the connect in the same
    // way.
    m_rig->sim.setFault("/bacpac/sd", SimFault::garbage(QByteArray()));
    m_rig->camera->connectToCamera();
    QVERIFY(waitUntil([&] { return m_rig->camera->connectionState() == AbstractCamera::CS_Disconnected; }));
    QVERIFY(m_rig->sim.requestsTo("/bacpac/cv").isEmpty());
}

// Both calls are made before the event loop runs again, so the second one meets a connect that is
// still under way.
void TestGoProHero3Camera::secondConnectStartsNothingNew()
{
    m_rig->camera->connectToCamera();
    m_rig->camera->connectToCamera();
    QVERIFY(waitUntil([&] { return m_rig->camera->connectionState() == AbstractCamera::CS_Connected; }));
    // A second sequence would have asked for the password record twice.
    QCOMPARE(m_rig->sim.requestsTo("/bacpac/sd").size(), 1);
}

void TestGoProHero3Camera::timeoutDuringConnect()
{
    SimFault slow = SimFault::delay(3000);
    // Limited to one reply, so that the connect further down is answered without delay.
    slow.times = 1;
    m_rig->sim.setFault("/bacpac/cv", slow);
    m_rig->camera->connectToCamera();
    // The limit of 6 s leaves the driver time to give up on a reply held back for 3 s.
    QVERIFY(waitUntil([&] { return m_rig->camera->connectionState() == AbstractCamera::CS_Disconnected; }, 6000));
    // The poll cycle starts with this request, so none may be sent after a connect that failed.
    QVERIFY(m_rig->sim.requestsTo("/bacpac/se").isEmpty());
    QVERIFY(m_rig->connect());

    // A poll reply that comes too late is one failure; the next cycle starts anew.
    SimFault late = SimFault::delay(2500);
    // A single late reply; the polls after it are answered normally and must keep the connection
    // up.
    late.times = 1;
    m_rig->sim.setFault("/camera/sx", late);
    QVERIFY(m_rig->waitForCameraStatus(3));
    QCOMPARE(m_rig->camera->connectionState(), AbstractCamera::CS_Connected);
}

// The connection error keeps its text and says in one more line why.
void TestGoProHero3Camera::failedConnectSaysWhy_data()
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("reason");
    QTest::newRow("silent") << "silent" << "The camera did not answer in time.";
    QTest::newRow("refusing") << "refusing" << "The camera refused the connection.";
    QTest::newRow("newer generation") << "hero4" << "answered as a camera of the HERO4 generation or later";
    QTest::newRow("web server") << "not-found" << "answered, but not as a HERO2 or HERO3 camera";
    QTest::newRow("password record of zero bytes") << "zero-password" << "The camera answered with an unusable password";
    QTest::newRow("password of control characters") << "control-password" << "The camera answered with an unusable password";
}

// Each row breaks the connect in one way and expects its reason as the second line of the error
// text. The same camera must then connect normally and lose that line.
void TestGoProHero3Camera::failedConnectSaysWhy()
{
    QFETCH(QString, camera);
    QFETCH(QString, reason);
    // The ceiling is static and holds for the tests that follow too, so it has to be taken back
    // below.
    AbstractDownloader::setTimeoutCeiling(300);
    // Declared outside the branch because the simulator has to live until the connect has ended.
    CameraSimulator newer;
    if (camera == QLatin1String("hero4")) {
        CameraSimulator::Options options;
        options.selfDescriptionFile = TestSupport::dataPath(QStringLiteral("hero4/small-self-description.json"));
        QString error;
        QVERIFY2(newer.start(options, &error), qPrintable(error));
        m_rig->camera->setCommandPort(newer.httpPort());
    }
    if (camera == QLatin1String("silent"))
        m_rig->sim.setFault("/bacpac/sd", SimFault::silent());
    if (camera == QLatin1String("refusing"))
        m_rig->sim.setRefusing(Hero3Simulator::Commands, true);
    if (camera == QLatin1String("zero-password"))
        m_rig->sim.setFault("/bacpac/sd", SimFault::garbage(QByteArray(8, '\0')));
    // The length is given because the record starts with a zero byte, at which a plain string
    // would end. The 3 counts the three control characters after it.
    if (camera == QLatin1String("control-password"))
        m_rig->sim.setFault("/bacpac/sd", SimFault::garbage(QByteArray("\x00\x03\x01\x02\x03", 5)));
    if (camera == QLatin1String("not-found"))
        m_rig->sim.setFault("/bacpac/sd", SimFault::httpError(404, "<html>no such page</html>"));
    m_rig->camera->connectToCamera();
    // The outcome is stored and not checked at once: a failing QVERIFY returns from the function
    // and would leave the short ceiling in force.
    const bool ended = waitUntil([&] { return m_rig->camera->connectionState() == AbstractCamera::CS_Disconnected; }, 15000);
    AbstractDownloader::setTimeoutCeiling(0);
    QVERIFY(ended);
    const QStringList lines = m_rig->camera->getConnectionErrorString().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith("Error while connecting to the camera."));
    QVERIFY2(lines.at(1).contains(reason), qPrintable(lines.at(1)));

    // Undoes every kind of obstacle, whichever row set it, so the connect below goes to a normal
    // camera again.
    m_rig->sim.clearFaults();
    m_rig->sim.setRefusing(Hero3Simulator::Commands, false);
    m_rig->camera->setCommandPort(m_rig->sim.commandPort());
    QVERIFY(m_rig->connect());
    // A successful connect removes the reason; otherwise an old one could appear beside a later,
    // different error.
    QVERIFY(!m_rig->camera->getConnectionErrorString().contains(QLatin1Char('\n')));
}

void TestGoProHero3Camera::wrongPasswordDisconnectsWithoutShowingIt()
{
    // A tolerance of 3 bears three failures in a row; the fourth ends the connection, hence the 4
    // in the message below.
    m_rig->camera->update_connectionFailureCountTolerance(3);
    QSignalSpy logged(m_rig->camera.get(), &AbstractCamera::loggerMessage);
    QVERIFY(m_rig->connect());
    QVERIFY(m_rig->waitForCameraStatus(1));
    s_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectMessages);
    // The camera changes its password while the driver goes on sending the old one.
    m_rig->sim.setPassword("changed");
    const bool dropped = waitUntil([&] { return m_rig->camera->connectionState() == AbstractCamera::CS_Disconnected; });
    // Restored before the check, since a failing QVERIFY returns and would leave the collecting
    // handler installed.
    qInstallMessageHandler(previous);
    QVERIFY(dropped);
    QCOMPARE(logged.size(), 1);
    QCOMPARE(logged.first().first().toString(), QString("Connection with camera failed after 4 retries."));
    // Shows that the failures did reach the log; without this the next check would also pass on an
    // empty one.
    QVERIFY(s_log.join('\n').contains("Forbidden"));
    QVERIFY(!s_log.join('\n').contains("goprohero"));

    // A command's error text hides the password too.
    QString message;
    // Sent after the connection was dropped. The driver still holds the old password, so the error
    // text could give it away.
    QCOMPARE(m_rig->run([&](const CommandCallback &done) { m_rig->camera->startRecording(done); }, &message),
             AppConstants::CR_Error);
    QVERIFY(!message.isEmpty());
    QVERIFY(!message.contains("goprohero"));
}

// One failure in each of three rounds, with good replies between them. If failures added up, the
// second would already exceed the tolerance of 1 and end the connection.
void TestGoProHero3Camera::goodRepliesResetTheFailureCount()
{
    m_rig->camera->update_connectionFailureCountTolerance(1);
    QVERIFY(m_rig->connect());
    for (int round = 0; round < 3; ++round) {
        SimFault failing = SimFault::httpError(500);
        failing.times = 1;
        m_rig->sim.setFault("/camera/sx", failing);
        // Waits for more requests than the fault spoils, so that good polls follow before the next
        // round.
        QVERIFY(m_rig->waitForCameraStatus(3));
    }
    QCOMPARE(m_rig->camera->connectionState(), AbstractCamera::CS_Connected);
}

// Forty zero bytes must be refused for their size. Read as a record, they would set the figures to
// zero.
void TestGoProHero3Camera::shortRecordIsAFailedPoll()
{
    m_rig->camera->update_connectionFailureCountTolerance(2);
    QVERIFY(m_rig->connect());
    // The good values have to be there first, or the comparison at the end would prove nothing.
    QVERIFY(waitUntil([&] { return m_rig->camera->batteryLevel() == 100.0f; }));
    m_rig->sim.setFault("/camera/sx", SimFault::garbage(QByteArray(40, '\0')));
    // With a tolerance of 2 the third bad poll in a row ends the connection.
    QVERIFY(waitUntil([&] { return m_rig->camera->connectionState() == AbstractCamera::CS_Disconnected; }));
    // The zeros of the short record never reached the camera's state.
    QCOMPARE(m_rig->camera->batteryLevel(), 100.0f);
    QCOMPARE(m_rig->camera->remainingPhotos(), 1520);
}

// A status record is a few dozen bytes; a reply of hundreds of KB is no
// camera's and is refused before it is read, not parsed as a record.
void TestGoProHero3Camera::oversizedRecordIsAFailedPoll()
{
    m_rig->camera->update_connectionFailureCountTolerance(2);
    QVERIFY(m_rig->connect());
    QVERIFY(waitUntil([&] { return m_rig->camera->batteryLevel() == 100.0f; }));
    // 200 * 1024 is 204800 zero bytes. As with the short record, a battery level or photo count of
    // 0 afterwards would show that they had been parsed.
    m_rig->sim.setFault("/camera/sx", SimFault::garbage(QByteArray(200 * 1024, '\0')));
    QVERIFY(waitUntil([&] { return m_rig->camera->connectionState() == AbstractCamera::CS_Disconnected; }));
    QCOMPARE(m_rig->camera->batteryLevel(), 100.0f);
    QCOMPARE(m_rig->camera->remainingPhotos(), 1520);
}

// This request fails in every cycle. If it counted as a failed poll, the tolerance of 1 would be
// exceeded in the second cycle.
void TestGoProHero3Camera::missingCameraInformationIsNoFailedPoll()
{
    m_rig->camera->update_connectionFailureCountTolerance(1);
    m_rig->sim.setFault("/camera/cv", SimFault::httpError(410));
    QVERIFY(m_rig->connect());
    QVERIFY(m_rig->waitForCameraStatus(4));
    QCOMPARE(m_rig->camera->connectionState(), AbstractCamera::CS_Connected);
    // Without the information the camera is asked again each cycle.
    QVERIFY(m_rig->sim.requestsTo("/camera/cv").size() >= 3);
}

// Starts and stops a video, then takes a photo, and after each command waits for the polled state
// to follow, since a command's success does not yet mean that the driver has read the new state.
void TestGoProHero3Camera::modesRecordingAndPhotos()
{
    GoProHero3Camera *camera = m_rig->camera.get();
    QVERIFY(m_rig->connect());
    QVERIFY(m_rig->waitForCameraStatus(1));

    QCOMPARE(m_rig->run([&](const CommandCallback &done) { camera->startRecording(done); }), AppConstants::CR_Success);
    QVERIFY(m_rig->sim.state().recording);
    QVERIFY(waitUntil([&] { return camera->recordingState() == AbstractCamera::RS_Video; }));
    // Longer than a second, so that the simulator counts at least one full second of recording.
    QTest::qWait(1100);
    QVERIFY(m_rig->sim.recordingSeconds() >= 1);
    QCOMPARE(m_rig->run([&](const CommandCallback &done) { camera->stopRecording(done); }), AppConstants::CR_Success);
    QVERIFY(waitUntil([&] { return camera->recordingState() == AbstractCamera::RS_Idle; }));
    QVERIFY(waitUntil([&] { return camera->videosCaptured() == 1; }));

    QCOMPARE(m_rig->run([&](const CommandCallback &done) { camera->setCameraMode(1, done); }), AppConstants::CR_Success);
    // The mode index is sent as a single raw byte, 1 as %01.
    QVERIFY(m_rig->sim.requestTargets().contains("/camera/CM?t=goprohero&p=%01"));
    QVERIFY(waitUntil([&] { return camera->currentCameraModeIndex() == 1; }));
    // The same call takes a photo in this mode, so success shows in the photo count and not in the
    // recording state.
    QCOMPARE(m_rig->run([&](const CommandCallback &done) { camera->startRecording(done); }), AppConstants::CR_Success);
    QVERIFY(waitUntil([&] { return camera->photosCaptured() == 1; }));

    QString message;
    // Three modes have the indexes 0 to 2, so 3 and -1 lie just outside at either end. Both must
    // answer through the callback, or run() would wait in vain.
    QCOMPARE(m_rig->run([&](const CommandCallback &done) { camera->setCameraMode(3, done); }, &message),
             AppConstants::CR_Error);
    QCOMPARE(message, QString("Illegal camera mode index: 3"));
    QCOMPARE(m_rig->run([&](const CommandCallback &done) { camera->setCameraMode(-1, done); }, &message),
             AppConstants::CR_Error);
    QCOMPARE(message, QString("Illegal camera mode index: -1"));

    QCOMPARE(m_rig->run([&](const CommandCallback &done) { camera->tagMoment(done); }, &message), AppConstants::CR_Error);
    QCOMPARE(message, QString("GoPro Hero 3 / 3+ camera does not support tagging"));
}

void TestGoProHero3Camera::commandsWithPlaceholders()
{
    QVERIFY(m_rig->connect());
    // The password replaces {t} wherever it stands, here twice, and the escaped byte must come
    // through without being escaped again.
    m_rig->run([&](const CommandCallback &done) { m_rig->camera->sendCommand("/camera/LL?t={t}&p=%01&x={t}", done); });
    QVERIFY(m_rig->sim.requestTargets().contains("/camera/LL?t=goprohero&p=%01&x=goprohero"));
    QCOMPARE(m_rig->sim.state().settings.value("LL"), 1);
    // A command without the placeholder goes out as written, with no password added.
    m_rig->run([&](const CommandCallback &done) { m_rig->camera->sendCommand("/camera/cv", done); });
    QVERIFY(m_rig->sim.requestTargets().contains("/camera/cv"));
}

void TestGoProHero3Camera::powerOffDisconnects()
{
    QVERIFY(m_rig->connect());
    m_rig->camera->powerOffCamera(CommandCallback());
    // The state changes within the call, before the camera can have answered.
    QCOMPARE(m_rig->camera->connectionState(), AbstractCamera::CS_Disconnected);
    // The request must still arrive although the driver has already disconnected, so the
    // disconnect may not cancel it.
    QVERIFY(waitUntil([&] { return !m_rig->sim.state().power; }));
    QVERIFY(m_rig->sim.requestTargets().contains("/bacpac/PW?t=goprohero&p=%00"));
}

void TestGoProHero3Camera::cameraInformation()
{
    QSignalSpy dialogs(m_rig->camera.get(), &AbstractCamera::showMessageDialog);
    m_rig->camera->showCameraInformation();
    // Before the first connect the figures are zero and the name is empty, not unknown.
    QCOMPARE(dialogs.last().at(1).toString(),
             QString("Photos: 0\nVideos: 0\nRemaining photos: 0\nRemaining video time: 00:00\nCamera name: \nVersion: 0.0.0.0\n"));
    // 65534 s are 1092 min 14 s, as 1092 * 60 = 65520. The value is one below 65535, all bits set
    // in two bytes, and must still be shown as a figure.
    m_rig->sim.state().remainingVideoSeconds = 65534;
    QVERIFY(m_rig->connect());
    QVERIFY(m_rig->waitForCameraStatus(2));
    m_rig->camera->showCameraInformation();
    QCOMPARE(dialogs.last().at(0).toString(), QString("SD card information"));
    QCOMPARE(dialogs.last().at(1).toString(),
             QString("Photos: 0\nVideos: 0\nRemaining photos: 1520\nRemaining video time: 1092:14\n"
                     "Camera name: HERO3 Black Edition\nVersion: 3.4.2.17\n"));
}

// A record of 0xFF bytes, as a camera sends while it cannot read its card,
// tells no figure: the camera keeps the last ones and its information says
// they are unknown.
void TestGoProHero3Camera::unknownFiguresKeepTheLastGoodOnes()
{
    GoProHero3Camera *camera = m_rig->camera.get();
    // Given as 600 seconds, read back as 10 minutes.
    m_rig->sim.state().remainingVideoSeconds = 600;
    m_rig->sim.state().batteryLevel = 2;
    QVERIFY(m_rig->connect());
    QVERIFY(waitUntil([&] { return camera->remainingPhotos() == 1520; }));
    // Kept for the comparison below, which asks only that the level does not change.
    const float battery = camera->batteryLevel();
    QCOMPARE(camera->remainingRecordingDuration(), 10);
    QCOMPARE(camera->photosCaptured(), 0);

    // The size is that of a real record, so only the content tells it from a good one, and the
    // poll does not count as failed.
    m_rig->sim.setFault("/camera/sx", SimFault::garbage(QByteArray(Hero3Records::CameraStatusExtendedSize, '\xff')));
    QVERIFY(m_rig->waitForCameraStatus(3));
    QCOMPARE(camera->connectionState(), AbstractCamera::CS_Connected);
    QCOMPARE(camera->remainingPhotos(), 1520);
    QCOMPARE(camera->photosCaptured(), 0);
    QCOMPARE(camera->videosCaptured(), 0);
    QCOMPARE(camera->remainingRecordingDuration(), 10);
    QCOMPARE(camera->batteryLevel(), battery);
    QSignalSpy dialogs(camera, &AbstractCamera::showMessageDialog);
    camera->showCameraInformation();
    // The dialog says unknown although the properties keep their old figures, so the driver has to
    // remember both.
    QVERIFY(dialogs.last().at(1).toString().startsWith(
        "Photos: unknown\nVideos: unknown\nRemaining photos: unknown\nRemaining video time: unknown\n"));
}

// Picks a date in several steps, sends it once with Set, then tries a year that the command cannot
// carry.
void TestGoProHero3Camera::cameraDate()
{
    QVERIFY(m_rig->connect());
    QVERIFY(m_rig->waitForSettings());
    auto *date = fieldLabelled<DateTimeField>(m_rig->camera->settingsFields(), "Camera date");
    QVERIFY(date);
    QVERIFY(date->showNowButton() && date->showSetButton());
    // Each step of the picker changes the field; only Set goes to the camera.
    for (int second : {3, 4, 5})
        date->set_dateTime(QDateTime(QDate(2014, 12, 14), QTime(10, 30, second)));
    // Emitting the signal stands for a press of the Set button.
    emit date->setClicked();
    QVERIFY(waitUntil([&] { return m_rig->sim.state().clock.isValid(); }));
    // The date travels as six bytes: 14 for the year counted from 2000, then 12, 14, 10, 30 and 5,
    // which are 0E 0C 0E 0A 1E 05 in the target below.
    QCOMPARE(m_rig->sim.state().clock, QDateTime(QDate(2014, 12, 14), QTime(10, 30, 5)));
    // Gives requests from the earlier picker steps time to show up before they are counted.
    QTest::qWait(200);
    QCOMPARE(m_rig->sim.requestsTo("/camera/TM").size(), 1);
    // Qt writes the hexadecimal digits of an escape in upper case; the camera
    // reads the byte either way.
    QCOMPARE(m_rig->sim.requestsTo("/camera/TM").last().target, QByteArray("/camera/TM?t=goprohero&p=%0E%0C%0E%0A%1E%05"));

    QSignalSpy dialogs(m_rig->camera.get(), &AbstractCamera::showMessageDialog);
    const int requests = m_rig->sim.requestsTo("/camera/TM").size();
    // 2256 - 2000 = 256 does not fit into one byte. Picking it is allowed without a message; only
    // Set refuses it, with a dialog and no request.
    date->set_dateTime(QDateTime(QDate(2256, 1, 1), QTime(0, 0)));
    QCOMPARE(dialogs.size(), 0);
    emit date->setClicked();
    QCOMPARE(dialogs.size(), 1);
    QTest::qWait(200);
    QCOMPARE(m_rig->sim.requestsTo("/camera/TM").size(), requests);
}

// Each delete button asks first. Cancel must send nothing, and R_Ok sends the command with the
// password.
void TestGoProHero3Camera::deletesAskFirstAndSendThePassword()
{
    // Two files, so that deleting the last one leaves one and can be told from deleting all.
    m_rig->sim.card().addFile("100GOPRO", "GOPR0001.JPG", SimCard::makeJpeg(64, 48, 1), 1500000000);
    m_rig->sim.card().addFile("100GOPRO", "GOPR0002.JPG", SimCard::makeJpeg(64, 48, 2), 1500000100);
    QVERIFY(m_rig->connect());
    QVERIFY(m_rig->waitForSettings());
    QSignalSpy questions(m_rig->camera.get(), &AbstractCamera::showQuestionDialog);
    fieldLabelled<ButtonField>(m_rig->camera->settingsFields(), "Delete last file")->clicked();
    QCOMPARE(questions.size(), 1);
    auto *question = questions.last().first().value<QuestionObject *>();
    QCOMPARE(question->questionType(), QuestionObject::QT_YesNo);
    emit question->finished(QuestionObject::R_Cancel);
    // Time for a request that must not come; without the wait the check would pass too early.
    QTest::qWait(200);
    QVERIFY(m_rig->sim.requestsTo("/camera/DL").isEmpty());

    // Each click asks a new question, so the answer has to go to the last one collected.
    fieldLabelled<ButtonField>(m_rig->camera->settingsFields(), "Delete last file")->clicked();
    emit questions.last().first().value<QuestionObject *>()->finished(QuestionObject::R_Ok);
    QVERIFY(waitUntil([&] { return m_rig->sim.card().files().size() == 1; }));
    QVERIFY(m_rig->sim.requestTargets().contains("/camera/DL?t=goprohero"));

    fieldLabelled<ButtonField>(m_rig->camera->settingsFields(), "Delete all files from SD")->clicked();
    emit questions.last().first().value<QuestionObject *>()->finished(QuestionObject::R_Ok);
    QVERIFY(waitUntil([&] { return m_rig->sim.card().files().isEmpty(); }));
    QVERIFY(m_rig->sim.requestTargets().contains("/camera/DA?t=goprohero"));
}

void TestGoProHero3Camera::previewDecoderGoesWithTheConnection()
{
    QVERIFY(m_rig->connect());
    GoProHero3Camera *camera = m_rig->camera.get();
    QCOMPARE(m_rig->run([&](const CommandCallback &done) { camera->startLivePreview(done, false); }),
             AppConstants::CR_Success);
    // With false the camera is told to start its preview, but no decoder is made.
    QCOMPARE(camera->liveStreamDecoder(), nullptr);
    QVERIFY(m_rig->sim.requestTargets().contains("/camera/PV?t=goprohero&p=%02"));
    QVERIFY(m_rig->sim.state().preview);

    camera->startLivePreview(CommandCallback(), true);
    // A QPointer turns null when its object is destroyed, so the checks below prove that the
    // decoder is gone and not merely let go by the camera.
    QPointer<AbstractLiveStreamDecoder> decoder = camera->liveStreamDecoder();
    QVERIFY(decoder);
    camera->startLivePreview(CommandCallback(), true);
    // Starting again keeps the running decoder; a second one would leave the first behind.
    QCOMPARE(camera->liveStreamDecoder(), decoder.data());
    camera->disconnectFromCamera();
    // No event loop runs in between, so the decoder must be destroyed within the disconnect and
    // not by a deferred delete.
    QVERIFY(!decoder);
    QVERIFY(!camera->livePreviewActive());

    QVERIFY(m_rig->connect());
    camera->startLivePreview(CommandCallback(), true);
    decoder = camera->liveStreamDecoder();
    QVERIFY(decoder);
    // Destroying a connected camera must take its decoder along too. cleanup() then meets a rig
    // without a camera.
    m_rig->camera.reset();
    QVERIFY(!decoder);
}

QTEST_MAIN(TestGoProHero3Camera)
#include "tst_goprohero3camera.moc"
