/*
 * Tests a series of photos taken with differing exposures, from the settings of one shot to a
 * whole run on a camera. The first tests check that a setting's stored number, form box and label
 * agree, and that rows survive loading and saving. The later ones set a camera, load rows and
 * start a series with a progress object, which brings messages and the end out of the run and
 * takes the cancel in. Runs on the simulator are judged largely by the requests it received, runs
 * on the fake camera by its recorded calls or the messages shown.
 */
#include "automation/goprohdritem.h"
#include "automation/hdritemlist.h"
#include "fakecamera.h"
#include "hero4rig.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/progressobject.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>

namespace {

// Builds one entry of the "rows" list that loadRows() reads. Keys left out of the data keep the
// shot's defaults, so a test names only the settings it is about.
QVariantMap shotRow(const QVariantMap& data)
{
    return {{"type", 0}, {"data", data}};
}

// Reads the values in label order, which the tests index directly: 0 is night mode, 1 the
// exposure, 3 the upper ISO limit and 5 the shutter time.
QStringList labelValues(AbstractHdrItem* shot)
{
    QStringList values;
    for (KeyValueItem* row : shot->labels()->items())
        values << row->value().toString();
    return values;
}

} // namespace

// The class has no members: each test builds its own shot or list and camera, so no state passes
// from one to the next.
class TestHdrItemList : public QObject
{
    Q_OBJECT

private slots:
    void newShotDefaults();
    void formShowsTheNumbersSent_data();
    void formShowsTheNumbersSent();
    void rowsLoadAndSave();
    void noShotsForACameraOfAnotherGeneration();
    void seriesOfThreeShotsOnTheSimulator();
    void loopRunsUntilCancelAndCancelStopsAtOnce();
    void aShotForAnotherGenerationEndsWithoutTouchingIt();
    void cancelTellsWhenTheCameraStillRecords();
};

void TestHdrItemList::newShotDefaults()
{
    GoProHdrItem shot;
    shot.createFields();
    QCOMPARE(shot.delayMs(), 50);
    // Settings are saved as option numbers, not as what the user reads. Exposure runs from -2 EV
    // in steps of 0.5, so 4 reads -2 + 4 * 0.5 = 0 EV, and 5 reads 0.5 EV.
    QCOMPARE(shot.saveData(), QVariantMap({{"delay", 50}, {"nightmode", false}, {"expcomp", 4}, {"wb", 0},
                                           {"isomin", 3}, {"isomax", 0}, {"shuttertime", 0}}));
    QCOMPARE(labelValues(&shot), QStringList({"off", "0 EV", "100", "800", "Auto", "Auto"}));
    QCOMPARE(GoProHdrItem::exposureOptions().first().first, QStringLiteral("-2 EV"));
    QCOMPARE(GoProHdrItem::exposureOptions().at(5).first, QStringLiteral("0.5 EV"));
    // The form: six settings, then the delay and its explanation.
    QCOMPARE(shot.fields()->count(), 8);
    auto* exposure = qobject_cast<ComboBoxField*>(shot.fields()->at(1));
    // Choosing in the box must reach both the shot and its label: option 8 is -2 + 8 * 0.5 = 2 EV.
    exposure->set_currentIndex(8);
    QCOMPARE(shot.exposureCompensation(), 8);
    QCOMPARE(labelValues(&shot).at(1), QStringLiteral("2 EV"));
    // A missing key leaves its setting alone. The 8 chosen above must survive an empty map and not
    // fall back to the default 4.
    shot.loadData({});
    QCOMPARE(shot.exposureCompensation(), 8);
    shot.loadData({{"delay", 200}});
    QCOMPARE(shot.delayMs(), 200);
}

void TestHdrItemList::formShowsTheNumbersSent_data()
{
    // The data is loaded first, then night mode is toggled where switchNight says so. The
    // remaining columns hold the numbers and labels expected after both steps.
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<bool>("switchNight");
    QTest::addColumn<int>("isoMax");
    QTest::addColumn<int>("shutter");
    QTest::addColumn<QString>("isoLabel");
    QTest::addColumn<QString>("shutterLabel");
    // ISO 1600 has no night option: the night shot sends 800.
    QTest::newRow("night switched on") << QVariantMap{{"isomax", 4}, {"shuttertime", 3}} << true << 0 << 3 << "800"
                                       << "10 Seconds";
    // The same fallback without a switch: loading night mode together with ISO number 4 must
    // already end at 0.
    QTest::newRow("night stored") << QVariantMap{{"nightmode", true}, {"isomax", 4}} << false << 0 << 0 << "800"
                                  << "Auto";
    // Number 6 is the last of the seven night shutter times. The day list has six, 0 to 5, so the
    // shutter falls back to 0, while ISO number 1 exists in both lists and stays.
    QTest::newRow("night switched off") << QVariantMap{{"nightmode", true}, {"isomax", 1}, {"shuttertime", 6}}
                                        << true << 1 << 0 << "400" << "Auto";
    // A number outside the options falls back to 0 by day as well, and the valid shutter number
    // beside it is kept.
    QTest::newRow("stored number of no option") << QVariantMap{{"isomax", 9}, {"shuttertime", 2}} << false << 0 << 2
                                                << "800" << "1/250";
}

void TestHdrItemList::formShowsTheNumbersSent()
{
    QFETCH(QVariantMap, data);
    QFETCH(bool, switchNight);
    QFETCH(int, isoMax);
    QFETCH(int, shutter);
    GoProHdrItem shot;
    shot.createFields();
    // The form exists before the data arrives, so its boxes have to follow both the load and the
    // switch below.
    shot.loadData(data);
    if (switchNight)
        shot.update_nightMode(!shot.nightMode());
    auto* isoField = qobject_cast<ComboBoxField*>(shot.fields()->at(3));
    auto* shutterField = qobject_cast<ComboBoxField*>(shot.fields()->at(5));
    // Night mode swaps the option lists themselves: four ISO limits instead of six, and seven
    // shutter times instead of six.
    QCOMPARE(isoField->rows()->count(), shot.nightMode() ? 4 : 6);
    QCOMPARE(shutterField->rows()->count(), shot.nightMode() ? 7 : 6);
    // What is sent, what the box selects and what the row reads agree.
    QCOMPARE(shot.isoMax(), isoMax);
    QCOMPARE(shot.saveData().value("isomax").toInt(), isoMax);
    QCOMPARE(shot.shutterTime(), shutter);
    // An index of -1 would mean that nothing is selected, and the next line uses the index to pick
    // a row.
    QVERIFY(isoField->currentIndex() >= 0);
    QCOMPARE(isoField->rows()->at(isoField->currentIndex())->value().toInt(), isoMax);
    QCOMPARE(shutterField->rows()->at(shutterField->currentIndex())->value().toInt(), shutter);
    QTEST(labelValues(&shot).at(3), "isoLabel");
    QTEST(labelValues(&shot).at(5), "shutterLabel");
    QCOMPARE(labelValues(&shot).first(), shot.nightMode() ? QStringLiteral("on") : QStringLiteral("off"));
}

void TestHdrItemList::rowsLoadAndSave()
{
    HdrItemList list;
    // Attached while the list is still empty, so that it checks the model's signals through every
    // load and delete below.
    QAbstractItemModelTester tester(&list);
    list.loadRows({{"rows", QVariantList{shotRow({{"delay", 200}}), QVariantMap(), QVariant("x"),
                                         QVariantMap{{"type", 3}}}}});
    // Four entries go in and three shots come out: entries without usable data become default
    // shots, but not every entry is accepted.
    QCOMPARE(list.count(), 3);
    const QVariantList rows = list.saveRows().value("rows").toList();
    QCOMPARE(rows.first().toMap().value("data").toMap(),
             QVariantMap({{"delay", 200}, {"nightmode", false}, {"expcomp", 4}, {"wb", 0}, {"isomin", 3},
                          {"isomax", 0}, {"shuttertime", 0}}));
    list.deleteEntry(list.at(1));
    // Deleting null must change nothing; the count drops from 3 to 2 through the line above alone.
    list.deleteEntry(nullptr);
    QCOMPARE(list.count(), 2);
    // For the list a missing "rows" key means no rows, so it is emptied. A single shot differs: it
    // keeps its settings when given an empty map.
    list.loadRows({});
    QVERIFY(list.isEmpty());
    QCOMPARE(list.saveRows(), QVariantMap({{"rows", QVariantList()}}));
}

// Adding a shot needs a suitable camera. Without one, or with a Hero 3, no row is added and no
// form opens; the single form counted at the end covers all three attempts.
void TestHdrItemList::noShotsForACameraOfAnotherGeneration()
{
    FakeCamera older(CameraModel::GoPro_Hero_3);
    HdrItemList list;
    QSignalSpy forms(&list, &HdrItemList::showFieldEditDialog);
    list.addNewImage();
    list.setCamera(&older);
    list.addNewImage();
    QVERIFY(list.isEmpty());
    FakeCamera hero5;
    list.setCamera(&hero5);
    list.addNewImage();
    QCOMPARE(list.count(), 1);
    QCOMPARE(forms.count(), 1);
}

void TestHdrItemList::seriesOfThreeShotsOnTheSimulator()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::fixture("gpControl-HERO5Black.json"), CameraModel::GoPro_Hero_5));
    QVERIFY(rig.connect());
    // The series sends only what differs from the camera's current state, so that state has to be
    // known before the run.
    QVERIFY(rig.waitForStatus());
    HdrItemList list;
    list.setCamera(rig.camera.get());
    // Each shot changes little from the one before: the second sets exposure and white balance,
    // the third adds only an ISO limit. The request counts below rest on this.
    list.loadRows({{"rows", QVariantList{shotRow({{"expcomp", 2}, {"delay", 300}}),
                                         shotRow({{"expcomp", 6}, {"wb", 5}, {"delay", 300}}),
                                         shotRow({{"expcomp", 6}, {"wb", 5}, {"isomax", 1}, {"delay", 300}})}}});
    // Drops the requests made while connecting, so that the first one left belongs to the series.
    rig.sim.clearRequests();
    ProgressObject progress("Progress", "Processing");
    QStringList messages;
    connect(&progress, &QuestionObject::messageChanged, [&](const QString& m) { messages << m; });
    QSignalSpy finished(&progress, &ProgressObject::finished);
    QSignalSpy told(&list, &HdrItemList::showMessageDialog);
    const CameraSimulator::State before = rig.sim.state();
    const int modeBefore = rig.camera->currentCameraModeIndex();
    list.runSeries(&progress, false);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(messages, QStringList({"Capturing image 1 of 3.", "Capturing image 2 of 3.", "Capturing image 3 of 3."}));
    // The end is told once the camera is as it was before the series.
    QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 10000);
    QCOMPARE(told.first().at(1).toString(),
             QStringLiteral("The exposure series is done; photos taken: 3. The camera's mode and settings are back "
                            "as they were before the series."));
    QCOMPARE(rig.sim.state().mode, before.mode);
    QCOMPARE(rig.sim.state().subMode, before.subMode);
    QCOMPARE(rig.sim.state().settings, before.settings);
    QTRY_COMPARE(rig.camera->currentCameraModeIndex(), modeBefore);

    // Only what differs from the camera's current state is sent, in order:
    // mode, then the settings, then the shutter; at the end the settings
    // and then the mode go back.
    QList<QByteArray> sent;
    // Status polls can fall anywhere between the commands and would upset the checks of first,
    // last and order.
    for (const QByteArray& target : rig.sim.requestTargets()) {
        if (!target.startsWith("/gp/gpControl/status"))
            sent << target;
    }
    const QList<QByteArray> shutters = matching(sent, "command/shutter?p=1");
    QCOMPARE(shutters.size(), 3);
    // One request enters the photo mode and one goes back; no mode is sent between shots.
    QCOMPARE(matching(sent, "sub_mode").size(), 2);
    QVERIFY(sent.first().contains("sub_mode"));
    QVERIFY(sent.last().contains("sub_mode"));
    // The last shutter request is searched from the end because all three are the same text. A
    // missing restore gives index -1 and fails here too.
    QVERIFY(sent.indexOf("/gp/gpControl/setting/26/" + QByteArray::number(before.settings.value(26)))
            > sent.lastIndexOf(shutters.last()));
    QCOMPARE(matching(sent, "/setting/26/2").size(), 1);
    // Shots two and three both ask for exposure 6, yet it is sent once, since the camera already
    // has it at the third.
    QCOMPARE(matching(sent, "/setting/26/6").size(), 1);
    QCOMPARE(matching(sent, "/setting/22/5").size(), 1);
    QCOMPARE(matching(sent, "/setting/24/1").size(), 1);
    const int firstShutter = sent.indexOf(shutters.first());
    QVERIFY(sent.indexOf("/gp/gpControl/setting/26/2") < firstShutter);
    QVERIFY(sent.indexOf("/gp/gpControl/setting/26/6") > firstShutter);
    // Each shot waited for the camera to be idle and then for its delay.
    const QList<SimRequestRecord> presses = rig.sim.requestsTo("/gp/gpControl/command/shutter");
    QCOMPARE(presses.size(), 3);
    // Only a lower bound is checked, the 300 ms delay of the shots, so a slow machine does not
    // fail the test.
    QVERIFY(presses.at(1).receivedMs - presses.at(0).receivedMs >= 300);
    QVERIFY(presses.at(2).receivedMs - presses.at(1).receivedMs >= 300);
}

void TestHdrItemList::loopRunsUntilCancelAndCancelStopsAtOnce()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::fixture("gpControl-HERO5Black.json"), CameraModel::GoPro_Hero_5));
    QVERIFY(rig.connect());
    HdrItemList list;
    list.setCamera(rig.camera.get());
    list.loadRows({{"rows", QVariantList{shotRow({{"delay", 10}}), shotRow({{"delay", 10}})}}});
    // Held by pointer so that the test can destroy it while the list and the camera live on.
    std::unique_ptr<ProgressObject> progress(new ProgressObject("Progress", "Processing"));
    QStringList messages;
    connect(progress.get(), &QuestionObject::messageChanged, [&](const QString& m) { messages << m; });
    QSignalSpy finished(progress.get(), &ProgressObject::finished);
    list.runSeries(progress.get(), true);
    QSignalSpy told(&list, &HdrItemList::showMessageDialog);
    // With two shots, a third message can only come from a second round, which shows that the
    // series loops.
    QTRY_VERIFY_WITH_TIMEOUT(messages.size() >= 3, 20000);
    QCOMPARE(messages.at(2), QStringLiteral("Capturing image 1 of 2."));
    emit progress->cancel();
    // Checked without waiting: the run has to end inside the cancel signal itself, not at some
    // later event.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!list.isRunning());
    // A cancelled series puts the camera back too, and says so.
    QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 10000);
    QVERIFY2(told.first().at(1).toString().startsWith("The exposure series was cancelled; photos taken: "),
             qPrintable(told.first().at(1).toString()));
    // A press the camera had already sent may still reach the simulator (it
    // runs on this thread); after that one, nothing more.
    const auto presses = [&rig] { return rig.sim.requestsTo("/gp/gpControl/command/shutter").size(); };
    const int atCancel = presses();
    QTest::qWait(1000);
    const int pressed = presses();
    QVERIFY2(pressed <= atCancel + 1, qPrintable(QStringLiteral("%1 presses after the cancel").arg(pressed - atCancel)));
    // With delays of only 10 ms, a series still running would press again well within this time.
    QTest::qWait(2500);
    QCOMPARE(presses(), pressed);
    // The progress object may go right after finished(); nothing touches it later.
    progress.reset();
    // Lets pending timers and replies run, so that a late use of the deleted object would happen
    // within the test.
    QTest::qWait(50);
}

void TestHdrItemList::aShotForAnotherGenerationEndsWithoutTouchingIt()
{
    FakeCamera older(CameraModel::GoPro_Hero_3);
    HdrItemList list;
    list.setCamera(&older);
    // Rows load even where addNewImage() would refuse to add one, so the run itself has to cope
    // with a camera the shot is not for. It must still report its end, or the progress would stay
    // open.
    list.loadRows({{"rows", QVariantList{shotRow({})}}});
    ProgressObject progress("Progress", "Processing");
    QSignalSpy finished(&progress, &ProgressObject::finished);
    list.runSeries(&progress, false);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(older.calls.isEmpty());
}

void TestHdrItemList::cancelTellsWhenTheCameraStillRecords()
{
    FakeCamera camera(CameraModel::GoPro_Hero_3);
    HdrItemList list;
    list.setCamera(&camera);
    list.loadRows({{"rows", QVariantList{shotRow({})}}});
    QSignalSpy messages(&list, &HdrItemList::showMessageDialog);
    // The spy on messages spans both rounds: the idle camera must add nothing and the recording
    // one exactly one message, hence the total of 1.
    for (const auto state : {AbstractCamera::RS_Idle, AbstractCamera::RS_Video}) {
        camera.setRecording(state);
        ProgressObject progress("Progress", "Processing");
        QSignalSpy finished(&progress, &ProgressObject::finished);
        list.runSeries(&progress, true);
        // The test processes no events between start and cancel, so the series is stopped at its
        // very beginning.
        emit progress.cancel();
        QCOMPARE(finished.count(), 1);
    }
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.first().at(1).toString().contains("still recording"));
}

// The fields and models need no window system, but the timers and the simulator need the event
// loop this main provides.
QTEST_GUILESS_MAIN(TestHdrItemList)
#include "tst_hdritemlist.moc"
