/*
 * Runs ScriptItemList and its step modules against a fake camera that logs the commands it gets,
 * and checks the date arithmetic of the calendar waits. A typical test loads a script from plain
 * row maps, starts it by building a Run, and then compares the camera's log, the count of finished
 * signals and the messages shown. The first step starts inside runScript, while later ones may
 * need the event loop, so results are awaited with the QTRY macros. A plain qWait stands where the
 * point is that nothing more happens. Camera, list and Run are declared in that order, so that a
 * run is destroyed before its list and the list before its camera.
 */
#include "automation/cameracommandmodules.h"
#include "automation/flowmodules.h"
#include "automation/mediamodules.h"
#include "automation/wallclocktimer.h"
#include "automation/scriptitemlist.h"
#include "fakecamera.h"
#include "qmlmodels/progressobject.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>

namespace {

// The same shape is read by loadRows and returned by saveRows, so rowsOf({}) doubles as the
// expected result of saving an empty list.
QVariantMap rowsOf(const QVariantList& rows)
{
    return {{"rows", rows}};
}

// The "data" entry is present even when no data is given; it is then an empty map, and the step
// keeps its own defaults.
QVariantMap row(int type, const QVariantMap& data = {})
{
    return {{"type", type}, {"data", data}};
}

// Joined with blanks, the result checks number and order of the steps in one comparison, and a
// failure prints the whole sequence, such as "5 0 1 2 3 4".
QStringList types(const ScriptItemList& list)
{
    QStringList result;
    for (AbstractScriptItem* step : list.items())
        result << QString::number(step->itemType());
    return result;
}

// One run of a script: its progress object and what the run showed.
struct Run
{
    // Owned here, so the connections made in the constructor end with the Run. Their lambdas
    // capture this, so a Run has to stay at the address where it was built.
    std::unique_ptr<ProgressObject> progress{new ProgressObject("Progress", "Processing")};
    QStringList messages;
    // Counted rather than flagged: comparing with 1 also catches a run that reports its end twice.
    int finished = 0;

    // Connects before it starts the script. The first step begins before runScript returns, so a
    // later connection would miss the first message and the end of a script that finishes at once.
    explicit Run(ScriptItemList& list, bool loop = false, bool stopOnError = false)
    {
        QObject::connect(progress.get(), &ProgressObject::finished, [this] { ++finished; });
        QObject::connect(progress.get(), &QuestionObject::messageChanged,
                         [this](const QString& message) { messages << message; });
        list.runScript(progress.get(), loop, stopOnError);
    }
};

} // namespace

// The slots share no fixture; what they need is local to them. QtTest calls a slot ending in _data
// first and then runs its namesake once per row.
class TestScriptItemList : public QObject
{
    Q_OBJECT

private slots:
    void factoryRefusesUnknownAndLocalProgramTypes();
    void moduleTemplatesFollowTheCamera_data();
    void moduleTemplatesFollowTheCamera();
    void rowTypesThatAreNoStepNumber_data();
    void rowTypesThatAreNoStepNumber();
    void rowsLoadAndSave();
    void addAndMoveEntries();
    void jumpsAreCountedPerRun();
    void jumpsResolveToTheFirstOtherStep();
    void loopOfInstantStepsKeepsTheEventLoopAndStopsOnCancel();
    void errorStopsOnlyWhenAsked();
    void cancelDuringAWaitEndsTheRunAtOnce();
    void cancelBeforeARecordingStartIsAnsweredTells();
    void cancelDuringACaptureLeavesNoWatcher_data();
    void cancelDuringACaptureLeavesNoWatcher();
    void captureWithoutABusyStateEndsAfterTheGraceTime();
    void deletingTheRunningStepEndsTheRun();
    void calendarWaits();
    void badWeekdayEndsWithAnError();
};

void TestScriptItemList::factoryRefusesUnknownAndLocalProgramTypes()
{
    ScriptItemList list;
    // A refused type gives a null pointer. 11 lies just above the highest number accepted below,
    // and -1 below the lowest.
    QVERIFY(!list.createModule(AbstractScriptItem::IT_ExternalCommand));
    QVERIFY(!list.createModule(11));
    QVERIFY(!list.createModule(-1));
    // 8 is left out on purpose: rowsLoadAndSave shows such a row being turned away as a step that
    // would run a program.
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10}) {
        // The step belongs to the caller, so the smart pointer deletes it at the end of the pass.
        std::unique_ptr<AbstractScriptItem> step(list.createModule(type));
        QVERIFY(step);
        QCOMPARE(int(step->itemType()), type);
        QVERIFY(!step->name().isEmpty());
        // Own fields first, then the three shared ones.
        GenericFieldList* form = step->createFields();
        // Guards the index arithmetic that follows. With five fields the shared ones sit at 2, 3
        // and 4; with fewer than three, count() - 3 would be negative.
        QVERIFY(form->count() >= 3);
        QCOMPARE(form->at(form->count() - 3)->label(), QStringLiteral("Unique id"));
        QCOMPARE(form->at(form->count() - 1)->label(), QStringLiteral("Comment"));
        const QVariantMap data = step->saveData();
        // A missing key reads as an empty string too, so this line accepts both forms; the next
        // one insists that its keys exist.
        QCOMPARE(data.value("msg").toString(), QString());
        QVERIFY(data.contains("uniqueid") && data.contains("comment"));
    }
}

void TestScriptItemList::moduleTemplatesFollowTheCamera_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("expected");
    // The rows differ in step type 6 alone, which is offered for this model and left out for the
    // other two cases.
    QTest::newRow("HERO5") << int(CameraModel::GoPro_Hero_5) << "0 1 2 3 4 5 6 7 9 10";
    // The older generation has no row in the model table.
    QTest::newRow("HERO3, no model row") << int(CameraModel::GoPro_Hero_3) << "0 1 2 3 4 5 7 9 10";
    // A negative number makes the test pass a null camera instead of building one.
    QTest::newRow("no camera") << -2 << "0 1 2 3 4 5 7 9 10";
}

void TestScriptItemList::moduleTemplatesFollowTheCamera()
{
    QFETCH(int, model);
    QFETCH(QString, expected);
    // Declared before the list, so the camera outlives the list that was given its pointer.
    std::unique_ptr<FakeCamera> camera(model >= 0 ? new FakeCamera(CameraModel::ModelId(model)) : nullptr);
    ScriptItemList modules;
    // Attached while the model is still empty, so that it watches the insertions made by
    // fillModuleTemplates and not just the final state.
    QAbstractItemModelTester tester(&modules);
    // The camera has to be set first, because the choice of templates depends on it.
    modules.setCamera(camera.get());
    modules.fillModuleTemplates();
    QCOMPARE(types(modules).join(' '), expected);
    // A mode step's form and description cope with a camera without modes.
    auto* mode = qobject_cast<CameraModeModule*>(modules.at(0));
    // Index 0 is the mode step in the three expected lists. The stored mode 3 matches no mode of
    // this camera, or there is no camera at all, so the description has to come out empty.
    mode->loadData({{"cameramode", 3}});
    QVERIFY(mode->description().isEmpty());
    QVERIFY(mode->createFields());
}

void TestScriptItemList::rowTypesThatAreNoStepNumber_data()
{
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QString>("told");
    // An invalid QVariant tells the test to leave the key out altogether. The null in the next row
    // is a valid QVariant, so there the key exists and holds nothing.
    QTest::newRow("missing") << QVariant() << "no type";
    QTest::newRow("null") << QVariant::fromValue(nullptr) << "no type";
    QTest::newRow("text") << QVariant("video") << "\"video\" is not a step number";
    // Plain QVariant::toInt would turn this into 3, the 2.5 below into 3 and true into 1. The
    // loader therefore has to look at the kind of value before it converts, or such rows would
    // become steps nobody asked for.
    QTest::newRow("number as text") << QVariant("3") << "\"3\" is not a step number";
    QTest::newRow("fraction") << QVariant(2.5) << "\"2.5\" is not a step number";
    QTest::newRow("boolean") << QVariant(true) << "is not a step number";
    QTest::newRow("list") << QVariant(QVariantList{3}) << "is not a step number";
    QTest::newRow("unknown number") << QVariant(42) << "\"42\" is not known here";
}

void TestScriptItemList::rowTypesThatAreNoStepNumber()
{
    QFETCH(QVariant, type);
    QFETCH(QString, told);
    QVariantMap unusable{{"data", QVariantMap{{"cameramode", 1}}}};
    if (type.isValid())
        unusable.insert("type", type);
    ScriptItemList list;
    // The unusable row stands between two good ones. The expected "3 2" shows that loading goes on
    // after it and that the order is kept.
    const QStringList problems = list.loadRows(rowsOf({row(3), unusable, row(2)}));
    QCOMPARE(types(list).join(' '), QStringLiteral("3 2"));
    QCOMPARE(problems.size(), 1);
    // Steps are numbered from 1 in messages, so the row at index 1 is "Step 2".
    QVERIFY2(problems.first().startsWith("Step 2") && problems.first().contains(told), qPrintable(problems.first()));
}

void TestScriptItemList::rowsLoadAndSave()
{
    ScriptItemList list;
    QAbstractItemModelTester tester(&list);
    QStringList problems = list.loadRows(rowsOf({row(8), row(3, {{"interval", 500}}), QVariantMap{{"data", QVariantMap{}}},
                                                 QVariant("not a row"), row(10, {{"delete", true}})}));
    // Rows without a type are left out with a message, not made mode steps.
    QCOMPARE(types(list).join(' '), QStringLiteral("3 10"));
    // Of the five rows the first, third and fourth are turned away. Their messages count positions
    // in the input, not in the resulting list, so a user can find the row in the stored script.
    QCOMPARE(problems.size(), 3);
    QVERIFY2(problems.first().contains("Step 1") && problems.first().contains("run a program"), qPrintable(problems.first()));
    QVERIFY2(problems.at(1).contains("Step 3") && problems.at(1).contains("no type"), qPrintable(problems.at(1)));
    QVERIFY2(problems.at(2).contains("Step 4"), qPrintable(problems.at(2)));
    QCOMPARE(qobject_cast<WaitIntervalModule*>(list.at(0))->interval(), 500);
    QCOMPARE(list.at(0)->description(), QStringLiteral("500ms"));

    const QVariantMap saved = list.saveRows();
    ScriptItemList again;
    // Saving, loading into a second list and saving again must give equal maps; a field lost in
    // either direction would show here.
    QVERIFY(again.loadRows(saved).isEmpty());
    QCOMPARE(again.saveRows(), saved);
    QCOMPARE(qobject_cast<DownloadNewMediaModule*>(again.at(1))->deleteMedia(), true);

    // Loading replaces the contents. A map without "rows" is an empty script and not a problem to
    // report.
    QVERIFY(list.loadRows({}).isEmpty());
    QVERIFY(list.isEmpty());
    QCOMPARE(list.saveRows(), rowsOf({}));
}

void TestScriptItemList::addAndMoveEntries()
{
    ScriptItemList list;
    QAbstractItemModelTester tester(&list);
    QSignalSpy forms(&list, &ScriptItemList::showFieldEditDialog);
    list.loadRows(rowsOf({row(0), row(1), row(2)}));
    // Starting from 0 1 2, index -1 appends 3, index 4 equals the count and appends 4, and index 0
    // puts 5 in front. The refused program step changes nothing and opens no form, hence three
    // forms for four calls.
    list.addEntry(-1, AbstractScriptItem::IT_WaitInterval);
    list.addEntry(4, AbstractScriptItem::IT_WaitUntilTime);
    list.addEntry(0, AbstractScriptItem::IT_WaitForWeekday);
    list.addEntry(0, AbstractScriptItem::IT_ExternalCommand);
    QCOMPARE(types(list).join(' '), QStringLiteral("5 0 1 2 3 4"));
    QCOMPARE(forms.count(), 3);

    // A target beyond the end is clamped to the last place: the entry at index 1, type 0, moves
    // behind 4.
    list.moveEntry(1, 50);
    QCOMPARE(types(list).join(' '), QStringLiteral("5 1 2 3 4 0"));
    // With six entries the valid sources are 0 to 5, so neither this call nor the next moves
    // anything. The third clamps its target -3 to 0 and brings type 2 to the front.
    list.moveEntry(-1, 0);
    list.moveEntry(6, 0);
    list.moveEntry(2, -3);
    QCOMPARE(types(list).join(' '), QStringLiteral("2 5 1 3 4 0"));
    // A null step is ignored, so the two calls together take the count from six to five.
    list.deleteEntry(nullptr);
    list.deleteEntry(list.at(0));
    QCOMPARE(list.count(), 5);
}

void TestScriptItemList::jumpsAreCountedPerRun()
{
    FakeCamera camera;
    ScriptItemList list;
    list.setCamera(&camera);
    list.loadRows(rowsOf({row(0, {{"uniqueid", "a"}}), row(1, {{"targetid", "a"}, {"maxiterations", 2}})}));
    // The same list runs twice. A jump counter carried over from the first pass would leave the
    // second with a single "mode 0".
    for (int pass = 0; pass < 2; ++pass) {
        camera.calls.clear();
        Run run(list);
        QTRY_COMPARE(run.finished, 1);
        // One normal pass plus two jumps back: the mode step runs three times before the jump's
        // maximum of 2 is used up.
        QCOMPARE(camera.calls, QStringList({"mode 0", "mode 0", "mode 0"}));
    }

    // Without a maximum the step never jumps.
    list.loadRows(rowsOf({row(0, {{"uniqueid", "a"}}), row(1, {{"targetid", "a"}})}));
    camera.calls.clear();
    Run run(list);
    QTRY_COMPARE(run.finished, 1);
    QCOMPARE(camera.calls, QStringList({"mode 0"}));
}

void TestScriptItemList::jumpsResolveToTheFirstOtherStep()
{
    FakeCamera camera;
    ScriptItemList list;
    list.setCamera(&camera);
    // Step 0 jumps to "x", held by steps 2 and 4; step 1 jumps to its own id.
    list.loadRows(rowsOf({row(1, {{"targetid", "x"}, {"maxiterations", 1}}),
                          row(0, {{"cameramode", 1}}),
                          row(0, {{"uniqueid", "x"}, {"cameramode", 2}}),
                          row(1, {{"uniqueid", "self"}, {"targetid", "self"}, {"maxiterations", 1}}),
                          row(0, {{"uniqueid", "x"}, {"cameramode", 4}}),
                          row(1, {{"targetid", "nowhere"}, {"maxiterations", 1}}),
                          row(0, {{"cameramode", 6}, {"msg", "Last step"}})}));
    Run run(list);
    QTRY_COMPARE(run.finished, 1);
    // Step 0 jumps to the first "x" at index 2, which skips mode 1. Step 3 names its own id, which
    // does not count as a target, so the run moves on to index 4. Step 5 finds no "nowhere" and
    // likewise lets the run continue to mode 6.
    QCOMPARE(camera.calls, QStringList({"mode 2", "mode 4", "mode 6"}));
    // The first step has no "msg", so the progress text appears with a running number; the last
    // step's own "msg" takes the place of that text.
    QCOMPARE(run.messages.first(), QStringLiteral("Processing (1)"));
    QCOMPARE(run.messages.last(), QStringLiteral("Last step"));
}

void TestScriptItemList::loopOfInstantStepsKeepsTheEventLoopAndStopsOnCancel()
{
    ScriptItemList list;
    // Steps that end inside their own process, repeated without end.
    list.loadRows(rowsOf({row(1, {{"uniqueid", "a"}, {"targetid", "b"}, {"maxiterations", 1}}),
                          row(1, {{"uniqueid", "b"}, {"targetid", "a"}, {"maxiterations", 1}})}));
    // No camera is needed, since jumps send no commands. If instant steps were chained without
    // returning to the event loop, this constructor would never come back.
    Run run(list, true);
    int timerTicks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++timerTicks; });
    ticker.start(5);
    // A high count makes sure that many rounds have gone by, while the ticker shows that other
    // timers got their turn in between.
    QTRY_VERIFY(run.messages.size() > 2000);
    QVERIFY2(timerTicks > 0, "the interface's own timers must still run");
    // The signal is delivered directly, so the end of the run can be checked on the next line
    // without waiting.
    emit run.progress->cancel();
    QCOMPARE(run.finished, 1);
    // Taken after the cancel; a step still queued at that moment would add a message during the
    // wait.
    const int seen = run.messages.size();
    QTest::qWait(50);
    QCOMPARE(run.messages.size(), seen);
    QVERIFY(!list.isRunning());
}

void TestScriptItemList::errorStopsOnlyWhenAsked()
{
    FakeCamera camera;
    // The fake refuses the commands named in this list; "record" is what the first step sends.
    camera.failing << "record";
    ScriptItemList list;
    list.setCamera(&camera);
    QSignalSpy messages(&list, &ScriptItemList::showMessageDialog);
    list.loadRows(rowsOf({row(2), row(0)}));
    {
        // With stopOnError set, the refused step ends the run before the mode step and its text
        // reaches the user in a dialog.
        Run run(list, false, true);
        QTRY_COMPARE(run.finished, 1);
        QCOMPARE(camera.calls, QStringList({"record"}));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("Error"));
        QCOMPARE(messages.first().at(1).toString(), QStringLiteral("refused record"));
    }
    camera.calls.clear();
    Run run(list, false, false);
    QTRY_COMPARE(run.finished, 1);
    QCOMPARE(camera.calls, QStringList({"record", "mode 0"}));
    // The spy has been counting since before the first run, so the unchanged 1 means that the
    // tolerated error of the second run opened no dialog.
    QCOMPARE(messages.count(), 1);
}

void TestScriptItemList::cancelDuringAWaitEndsTheRunAtOnce()
{
    FakeCamera camera;
    ScriptItemList list;
    list.setCamera(&camera);
    list.loadRows(rowsOf({row(3, {{"interval", 300}}), row(0)}));
    auto* wait = qobject_cast<WaitIntervalModule*>(list.at(0));
    QSignalSpy waitEnded(wait, &AbstractScriptItem::processingFinished);
    QSignalSpy messages(&list, &ScriptItemList::showMessageDialog);
    Run run(list);
    // Holds right after construction because the wait is the first step and starts within
    // runScript.
    QVERIFY(wait->isWaiting());
    emit run.progress->cancel();
    QCOMPARE(run.finished, 1);
    // The camera is idle: nothing to tell.
    QVERIFY(messages.isEmpty());
    QVERIFY(!wait->isWaiting());
    // Longer than the 300 ms interval, so a timer left running would have fired by now and either
    // ended the step or sent the mode command.
    QTest::qWait(450);
    QCOMPARE(waitEnded.count(), 0);
    QVERIFY(camera.calls.isEmpty());

    // A later run starts afresh and is not disturbed by the old one.
    Run again(list);
    QTRY_COMPARE(again.finished, 1);
    QCOMPARE(camera.calls, QStringList({"mode 0"}));
}

// A recording step's start is its purpose; cancelled before the camera
// answered it, the run says the camera may be recording.
void TestScriptItemList::cancelBeforeARecordingStartIsAnsweredTells()
{
    FakeCamera camera;
    // The camera logs commands but keeps its answers back until answerHeld is called.
    camera.replies = TestCamera::Replies::Held;
    ScriptItemList list;
    list.setCamera(&camera);
    list.loadRows(rowsOf({row(2, {{"action", 0}}), row(3, {{"interval", 100}})}));
    QSignalSpy messages(&list, &ScriptItemList::showMessageDialog);
    Run run(list);
    QTRY_COMPARE(camera.calls, QStringList({"record"}));
    // The flag is up from the moment the start is sent, not from the answer, because the camera
    // may already be acting on it.
    QVERIFY(list.at(0)->mayBeCapturing());
    emit run.progress->cancel();
    QCOMPARE(run.finished, 1);
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.first().at(1).toString().contains("it may be recording"),
             qPrintable(messages.first().at(1).toString()));
    // The late answer meets a run that has ended. It clears the flag, but neither starts the next
    // step nor sends a stop nor adds a second message.
    camera.answerHeld();
    QVERIFY(!list.at(0)->mayBeCapturing());
    QCOMPARE(camera.calls, QStringList({"record"}));
    QCOMPARE(messages.count(), 1);
}

void TestScriptItemList::cancelDuringACaptureLeavesNoWatcher_data()
{
    QTest::addColumn<bool>("shutterAnswered");
    QTest::addColumn<bool>("stopRefused");
    QTest::addColumn<bool>("recording");
    // The camera's poll has not shown the recording yet: the cancel stops it all the same.
    QTest::newRow("before the poll shows it") << true << false << false;
    QTest::newRow("recording") << true << false << true;
    // The stop waits for the shutter's answer, which it could overtake.
    QTest::newRow("shutter not yet answered") << false << false << false;
    QTest::newRow("stop refused") << true << true << true;
}

void TestScriptItemList::cancelDuringACaptureLeavesNoWatcher()
{
    QFETCH(bool, shutterAnswered);
    QFETCH(bool, stopRefused);
    QFETCH(bool, recording);
    FakeCamera camera;
    if (stopRefused)
        camera.failing << "stop";
    ScriptItemList list;
    list.setCamera(&camera);
    list.loadRows(rowsOf({row(9, {{"duration", 1}}), row(0)}));
    auto* capture = qobject_cast<CaptureDownloadDeleteModule*>(list.at(0));
    QSignalSpy messages(&list, &ScriptItemList::showMessageDialog);
    Run run(list);
    QTRY_COMPARE(camera.calls, QStringList({"media"}));
    // Changed only after the media listing has been asked for: the step needs that answer before
    // it sends "record", so holding it back would keep the step from getting there.
    camera.replies = shutterAnswered ? TestCamera::Replies::Later : TestCamera::Replies::Held;
    QTRY_COMPARE(camera.calls, QStringList({"media", "record"}));
    QVERIFY(capture->mayBeCapturing());
    if (recording)
        camera.setRecording(AbstractCamera::RS_Video);
    // The run ends and the step stops watching at once, even where the stop itself can only be
    // sent later.
    emit run.progress->cancel();
    QCOMPARE(run.finished, 1);
    QVERIFY(!capture->isWatching());
    QVERIFY(!capture->mayBeCapturing());
    // While the shutter is unanswered the stop is held back, as the log shows after 50 ms.
    // Answering the shutter releases it.
    if (!shutterAnswered) {
        QTest::qWait(50);
        QCOMPARE(camera.calls, QStringList({"media", "record"}));
        camera.answerHeld();
    }
    // The cancel stops the capture; the user hears only of a stop that failed.
    QTRY_COMPARE(camera.calls, QStringList({"media", "record", "stop"}));
    if (stopRefused) {
        QTRY_COMPARE(messages.count(), 1);
        QVERIFY2(messages.first().at(1).toString().contains("may still be recording"),
                 qPrintable(messages.first().at(1).toString()));
    }
    // The camera stops: nothing follows.
    camera.setRecording(AbstractCamera::RS_Idle);
    // Leaves time for a forgotten timer or watcher to act on the idle camera, for instance by
    // sending a second stop or asking for the media list.
    QTest::qWait(1300);
    QCOMPARE(camera.calls, QStringList({"media", "record", "stop"}));
    QCOMPARE(messages.count(), stopRefused ? 1 : 0);
}

void TestScriptItemList::captureWithoutABusyStateEndsAfterTheGraceTime()
{
    FakeCamera camera;
    ScriptItemList list;
    list.setCamera(&camera);
    list.loadRows(rowsOf({row(9)}));
    QSignalSpy messages(&list, &ScriptItemList::showMessageDialog);
    // A photo the status poll never saw: the camera stays idle throughout.
    Run run(list, false, true);
    // The listing before the shutter gives the state to compare with. The one after it is asked
    // for although no busy state was ever seen, since otherwise the step would wait forever.
    QTRY_COMPARE_WITH_TIMEOUT(camera.calls, QStringList({"media", "record", "media"}), 5000);
    // The card stays empty: after a few looks the step ends with an error.
    QTRY_COMPARE_WITH_TIMEOUT(run.finished, 1, 10000);
    // One listing before the recording and three looks after it; then the step gives up.
    QCOMPARE(camera.calls, QStringList({"media", "record", "media", "media", "media"}));
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.first().at(1).toString().contains("no new file"));
    QVERIFY(!qobject_cast<CaptureDownloadDeleteModule*>(list.at(0))->isWatching());
}

void TestScriptItemList::deletingTheRunningStepEndsTheRun()
{
    FakeCamera camera;
    // Without an answer the first step cannot finish, so it is still the running one when it is
    // deleted.
    camera.replies = TestCamera::Replies::Held;
    ScriptItemList list;
    list.setCamera(&camera);
    list.loadRows(rowsOf({row(2), row(0)}));
    Run run(list);
    QCOMPARE(list.runningStep(), list.at(0));
    // Deleting the running step ends the run instead of moving it on: finished comes at once and
    // the mode step behind it is not sent.
    list.deleteEntry(list.at(0));
    QCOMPARE(run.finished, 1);
    QTest::qWait(20);
    QCOMPARE(camera.calls, QStringList({"record"}));
}

void TestScriptItemList::calendarWaits()
{
    WaitUntilDateTimeModule until;
    // The present moment is passed in as an argument, which keeps the results independent of the
    // clock of the machine.
    const QDateTime lateEvening(QDate(2026, 3, 10), QTime(23, 0));
    until.update_targetTime(QTime(0, 0));
    // From 23:00 to the next midnight is one hour; the time of day has passed today, so tomorrow's
    // is meant.
    QCOMPARE(until.msUntilTarget(lateEvening), 3600LL * 1000);
    // At exactly the time of day the wait is for the same time tomorrow.
    until.update_targetTime(QTime(23, 0));
    QCOMPARE(until.msUntilTarget(lateEvening), 24LL * 3600 * 1000);
    until.update_useTime(false);
    // With the time switched off and no date chosen, the description still falls back to the time
    // of day.
    QCOMPARE(until.description(), QStringLiteral("23:00:00"));
    // A date today, whose midnight has passed, lies in the past.
    until.update_useDate(true);
    until.update_targetDate(lateEvening.date());
    // With a date alone the target is the start of that day, 23 hours before the given moment.
    QVERIFY(until.msUntilTarget(lateEvening) < 0);
    // A year ahead is far beyond a timer's range; the wait takes it in parts.
    until.update_targetDate(lateEvening.date().addYears(1));
    // Nearly 364 days are about 31 billion ms, while an int ends at 2,147,483,647, less than 25
    // days. The remaining time is therefore kept in 64 bits, and nextArmMs caps what a single
    // timer is given.
    QVERIFY(until.msUntilTarget(lateEvening) > qint64(INT_MAX));
    QCOMPARE(WallClockTimer::nextArmMs(qint64(INT_MAX) * 4), int(WallClockTimer::MaxArmMs));

    WaitForWeekdayModule weekday;
    QCOMPARE(weekday.weekdayOrder(), QList<int>({1, 2, 3, 4, 5, 6, 7}));
    const QDateTime tuesday(QDate(2026, 3, 10), QTime(10, 0));
    weekday.update_weekday(2);
    // Days count from Monday as 1, and the given date is a Tuesday. Day 2 is today and needs no
    // wait, day 3 is one day off, and day 1 has passed this week and is six days off.
    QCOMPARE(weekday.msUntilWeekday(tuesday), 0LL);
    weekday.update_weekday(3);
    QCOMPARE(weekday.msUntilWeekday(tuesday), 24LL * 3600 * 1000);
    weekday.update_weekday(1);
    QCOMPARE(weekday.msUntilWeekday(tuesday), 6LL * 24 * 3600 * 1000);
}

void TestScriptItemList::badWeekdayEndsWithAnError()
{
    ScriptItemList list;
    QSignalSpy messages(&list, &ScriptItemList::showMessageDialog);
    list.loadRows(rowsOf({row(5)}));
    // Only a stored value could hold such a day; the step must still end.
    qobject_cast<WaitForWeekdayModule*>(list.at(0))->update_weekday(9);
    Run run(list, false, true);
    // No date ever falls on day 9, so a search for it would find nothing. The step has to report
    // an error, which this run turns into one message and its end.
    QTRY_COMPARE(run.finished, 1);
    QCOMPARE(messages.count(), 1);
}

// Creates a QCoreApplication, which gives the timers their event loop without needing a display.
// The include after it is required because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestScriptItemList)
#include "tst_scriptitemlist.moc"
