/*
 * Feeds JSON text to GoProCameraNewImpl in place of a camera's replies and compares the state it
 * keeps. A description is read and adopted first, which creates the setting records and their
 * filters. Replies given to applyStatus then update the remembered mode, counters and values,
 * report through the callback, and return an outcome saying what changed. That state lasts from
 * one reply to the next, so the order of the calls within a test is part of what it checks. The
 * final test is separate and looks at raw HTTP replies.
 */
#include "drivers/hero4/goprocameranewimpl.h"
#include "drivers/hero4/goprokeys.h"
#include "camera/socketdownloader.h"
#include "drivers/hero4/goproreply.h"
#include "drivers/hero4/goproselfdescription.h"

#include "testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Keeps reports in the order they come, repeats included, so a test can tell one report from two.
// Tests clear the list after their opening reply to look at later reports alone.
struct RecordingCallback : GoProCameraNewImplCallback
{
    void settingValueChanged(const QString &id, int value) override { reports.append({id, value}); }
    QList<QPair<QString, int>> reports;
};

// Does what the camera does with a reported value: the option follows it.
struct SelectingCallback : GoProCameraNewImplCallback
{
    void settingValueChanged(const QString &id, int value) override
    {
        // Reports can name values that have no setting record, such as the battery level; the
        // lookup then gives null and the report is dropped.
        if (const GoProSettingPtr record = impl->findSetting(id))
            record->selectOption(value);
    }
    // The model takes the callback in its constructor, so this pointer can be set only afterwards.
    // It must be set before the first reply, because the callback uses it without a check.
    GoProCameraNewImpl *impl = nullptr;
};

// Text that is not a JSON object gives an empty map.
QVariantMap map(const char *json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

// Two settings, a filter between them and a protune command.
const char *const smallDescription = R"({
  "modes": [{"value": 0, "settings": [
     {"id": 2, "display_name": "Resolution", "options": [{"display_name": "4K", "value": 1}, {"display_name": "1080", "value": 9}]},
     {"id": 3, "display_name": "FPS", "options": [{"display_name": "30", "value": 8}, {"display_name": "60", "value": 5}]},
     {"id": 10, "display_name": "Protune", "options": [{"display_name": "ON", "value": 1}, {"display_name": "OFF", "value": 0}]}]}],
  "commands": [{"key": "GPCAMERA_VIDEO_PROTUNE_RESET_TO_DEFAULT", "display_name": "Reset", "url": "/r", "widget_type": "button"}],
  "display_hints": [{"key": "GPCAMERA_GROUP_VIDEO", "display_name": "Video",
     "settings": [{"setting_id": 2, "widget_type": "select"}, {"setting_id": 3, "widget_type": "select"},
                  {"setting_id": 10, "widget_type": "toggle"}],
     "commands": [{"command_key": "GPCAMERA_VIDEO_PROTUNE_RESET_TO_DEFAULT"}]}],
  "filters": [{"activated_by": [{"setting_id": 2, "setting_value": 1}], "blacklist": {"setting_id": 3, "values": [5]}}],
  "info": {"ap_mac": "0A:1B:2C:3D:4E:5F"}})";

// A setting ruled out by a status value (an attached accessory, say), and one
// ruled out by a setting and a status value together.
const char *const statusFilterDescription = R"({
  "modes": [{"value": 0, "settings": [
     {"id": 2, "display_name": "Resolution", "options": [{"display_name": "4K", "value": 1}, {"display_name": "1080", "value": 9}]},
     {"id": 3, "display_name": "FPS", "options": [{"display_name": "30", "value": 8}, {"display_name": "60", "value": 5}]},
     {"id": 95, "display_name": "Audio Input", "options": [{"display_name": "Standard", "value": 0}, {"display_name": "Powered", "value": 1}]}]}],
  "display_hints": [{"key": "GPCAMERA_GROUP_VIDEO", "display_name": "Video",
     "settings": [{"setting_id": 2, "widget_type": "select"}, {"setting_id": 3, "widget_type": "select"},
                  {"setting_id": 95, "widget_type": "select"}]}],
  "filters": [{"activated_by": [{"status_id": 74, "values": [0]}], "blacklist": {"setting_id": 95, "values": [0, 1]}},
              {"activated_by": [{"status_id": 74, "values": [2, 3]}], "blacklist": {"setting_id": 95, "values": [0]}},
              {"activated_by": [{"setting_id": 2, "setting_value": 1}, {"status_id": 65, "values": [1]}],
               "blacklist": {"setting_id": 3, "values": [5]}}]})";

// Loads a full description with many settings, for tests where the small ones above would prove
// too little.
QJsonObject hero5Description()
{
    QFile file(TestSupport::dataPath(QStringLiteral("camera-replies/gpControl-HERO5Black.json")));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Keeps the order of the options in the description, which is why the tests expect 8 before 5 for
// the frame rate.
QList<int> allowedValues(const GoProSettingPtr &record)
{
    QList<int> values;
    for (const auto &option : record->allowedOptions())
        values.append(option->value);
    return values;
}

} // namespace

class TestGoProCameraNewImpl : public QObject
{
    Q_OBJECT

private slots:
    void widgetKind_data();
    void widgetKind();
    void modeNumbers();
    void findMode_data();
    void findMode();
    void filterRecords();
    void statusIds_data();
    void statusIds();
    void wrongTypedValuesKeepTheLastGoodOnes_data();
    void wrongTypedValuesKeepTheLastGoodOnes();
    void recordingFollowsTheModeBeforeThisReply();
    void remainingDurationFollowsWholeMinutes();
    void batteryIsReportedAtOnceAndAsPending();
    void pendingValues();
    void filtersFollowTheSettings();
    void filtersFollowStatusValues();
    void hero5AudioInputFollowsTheAccessoryStatus();
    void refreshAfterManyRepliesMatchesAFreshReading();
    void protuneResetFollowsItsSetting();
    void macIsKeptUnlessValid_data();
    void macIsKeptUnlessValid();
    void replyReading_data();
    void replyReading();
};

void TestGoProCameraNewImpl::widgetKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::newRow("Select") << "Select" << int(WK_Select);
    QTest::newRow("TOGGLE") << "TOGGLE" << int(WK_Toggle);
    QTest::newRow("empty") << "empty" << int(WK_Empty);
    QTest::newRow("child") << "child" << int(WK_Child);
    // Case is ignored but blanks are not trimmed, so this text matches no kind.
    QTest::newRow("leading blank") << " select" << int(WK_Unknown);
    QTest::newRow("nothing") << "" << int(WK_Unknown);
    QTest::newRow("text") << "text" << int(WK_Unknown);
}

void TestGoProCameraNewImpl::widgetKind()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    // The function lowers the text in place, so it works on a copy and the original stays for the
    // comparison: TOGGLE is recognised and comes back as toggle.
    QString widgetType = text;
    QCOMPARE(GoProCameraNewImpl::widgetKind(widgetType), kind);
    QCOMPARE(widgetType, text.toLower());
}

// Checks the translation between rows of the mode table and the numbers used by the camera, where
// -1 means that there is no number.
void TestGoProCameraNewImpl::modeNumbers()
{
    const std::vector<ModeEntry> table = GoProCameraNewImpl::modeTable();
    QCOMPARE(int(table.size()), 16);
    // The camera's number is one less than the table's, so 6 becomes 5. Both 0 and 7 lie outside
    // the range and give -1.
    QCOMPARE(GoProCameraNewImpl::apiModeNumber(0), -1);
    QCOMPARE(GoProCameraNewImpl::apiModeNumber(7), -1);
    QCOMPARE(GoProCameraNewImpl::apiModeNumber(6), 5);
    // One entry for each table row, in row order. The numbers start again at 0 with a new mode and
    // need not rise: the third and fourth rows are 2 and 1.
    const QList<int> subModes = {-1, 0, 2, 1, 3, 4, 0, 1, 2, 0, 1, 2, -1, -1, 0, -1};
    for (int row = 0; row < 16; ++row)
        QCOMPARE(GoProCameraNewImpl::apiSubModeNumber(table[row]), subModes[row]);
    // The table's rows end at 15, so an entry with 16 lies just past the end and must not be
    // looked up.
    QCOMPARE(GoProCameraNewImpl::apiSubModeNumber(ModeEntry{1, "x", 16}), -1);
    QCOMPARE(GoProCameraNewImpl::modeValueText(table[4]), QStringLiteral("Video: Looping"));
    // A row whose mode has no text of its own still gets the separator, so the result starts with
    // the colon.
    QCOMPARE(GoProCameraNewImpl::modeValueText(table[14]), QStringLiteral(": Settings"));
    QCOMPARE(GoProCameraNewImpl::modeValueText(table[10]), QStringLiteral("Multishot: Time Lapse"));
}

void TestGoProCameraNewImpl::findMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("subMode");
    QTest::addColumn<QString>("name");
    QTest::newRow("TimeWARP") << 0 << 4 << "TimeWARP";
    QTest::newRow("video plus photo") << 0 << 2 << "Video Plus Photo";
    QTest::newRow("night lapse") << 2 << 2 << "Night Lapse";
    QTest::newRow("settings") << 5 << 0 << "Settings";
    // Mode 3 has no entry to be found, so the lookup falls back to None just as for numbers out of
    // range.
    QTest::newRow("broadcast") << 3 << 0 << "None";
    QTest::newRow("mode 6") << 6 << 0 << "None";
    QTest::newRow("negative") << -1 << -1 << "None";
    QTest::newRow("unknown sub-mode") << 1 << 9 << "None";
}

void TestGoProCameraNewImpl::findMode()
{
    QFETCH(int, mode);
    QFETCH(int, subMode);
    QFETCH(QString, name);
    GoProCameraNewImpl impl(nullptr);
    // A failed lookup is not an error: it returns an entry named None, so callers can read the
    // name without a check.
    QCOMPARE(impl.findMode(mode, subMode).name, name);
}

// Checks the filter record alone, without a description or a reply.
void TestGoProCameraNewImpl::filterRecords()
{
    SettingBlackList first;
    SettingBlackList second;
    // Ids are handed out in sequence as records are made. Only the difference is compared, because
    // the starting number depends on how many records were made before.
    QCOMPARE(second.filterId, first.filterId + 1);

    first.addActivation("2", {1});
    // The first values given for a setting stay: adding 7 and 8 to the same key does not widen the
    // set, which remains 1.
    first.addActivation("2", {7, 8});
    QCOMPARE(first.activatedBy.at("2"), std::set<int>{1});
    // Unlike the activation, blacklist values are appended as they come, so adding 5 twice stores
    // it twice.
    first.addBlacklistValue("3", 5);
    first.addBlacklistValue("3", 5);
    QCOMPARE(first.blacklist.at("3"), (std::vector<int>{5, 5}));

    // A record without conditions counts as active even when no values are known.
    QVERIFY(second.isActive({}));
    // Once there is a condition, a missing value fails it just as a wrong one does.
    QVERIFY(!first.isActive({}));
    QVERIFY(!first.isActive({{"2", 9}}));
    QVERIFY(first.isActive({{"2", 1}}));
}

// Each row holds one reply, the counter it should set and the value. The field names nothing and
// shutdown match no counter, so those rows demand that all five stay empty.
void TestGoProCameraNewImpl::statusIds_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("value");
    QTest::newRow("recording duration") << QByteArray(R"({"status": {"13": 42}})") << "recordingDuration" << qint64(42);
    QTest::newRow("remaining photos") << QByteArray(R"({"status": {"34": 1520}})") << "remainingPhotos" << qint64(1520);
    QTest::newRow("photos") << QByteArray(R"({"status": {"38": 12}})") << "photosCaptured" << qint64(12);
    QTest::newRow("videos") << QByteArray(R"({"status": {"39": 3}})") << "videosCaptured" << qint64(3);
    QTest::newRow("remaining time") << QByteArray(R"({"status": {"35": 5400}})") << "remainingRecordingDuration" << qint64(5400);
    // Five thousand million does not fit into 32 bits, so the counter has to stay 64 bits wide all
    // the way.
    QTest::newRow("big counter") << QByteArray(R"({"status": {"34": 5000000000}})") << "remainingPhotos" << qint64(5000000000);
    // A value of the wrong type is not read as some number.
    QTest::newRow("text value") << QByteArray(R"({"status": {"38": "7"}})") << "nothing" << qint64(0);
    QTest::newRow("null value") << QByteArray(R"({"status": {"34": null}})") << "nothing" << qint64(0);
    // Valid JSON, but far beyond a 64-bit integer, so it must be refused and not converted.
    QTest::newRow("huge value") << QByteArray(R"({"status": {"13": 1e300}})") << "nothing" << qint64(0);
    QTest::newRow("boolean value") << QByteArray(R"({"status": {"39": true}})") << "nothing" << qint64(0);
    // A fraction is refused as a whole; it is neither rounded nor cut to 2.
    QTest::newRow("fraction") << QByteArray(R"({"status": {"35": 2.5}})") << "nothing" << qint64(0);
    QTest::newRow("shutdown") << QByteArray(R"({"state": {"shutdown_pending": 1}})") << "shutdown" << qint64(1);
    QTest::newRow("no shutdown") << QByteArray(R"({"state": {"shutdown_pending": 0}})") << "shutdown" << qint64(0);
    // Here the two parts themselves have the wrong type, a list and a number where objects belong,
    // and the reply is read as if it held nothing.
    QTest::newRow("garbage status") << QByteArray(R"({"status": [1, 2], "settings": 4})") << "nothing" << qint64(0);
}

void TestGoProCameraNewImpl::statusIds()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, field);
    QFETCH(qint64, value);
    GoProCameraNewImpl impl(nullptr);
    const GoProStatusOutcome outcome = impl.applyStatus(map(reply));
    // Gathers the counters under the names used in the data rows. The videos counter is wrapped by
    // hand to give it the same type as the others.
    const std::map<QString, std::optional<qint64>> counters = {
        {"recordingDuration", outcome.recordingDuration},
        {"remainingPhotos", outcome.remainingPhotos},
        {"photosCaptured", outcome.photosCaptured},
        {"videosCaptured", outcome.videosCaptured ? std::optional<qint64>(*outcome.videosCaptured) : std::nullopt},
        {"remainingRecordingDuration", outcome.remainingRecordingDuration}};
    for (const auto &counter : counters) {
        // Looks at the other counters too, so an id that sets a second counter by mistake is
        // noticed.
        if (counter.first == field)
            QCOMPARE(counter.second.value_or(-1), value);
        else
            QVERIFY2(!counter.second, qPrintable(counter.first));
    }
    QCOMPARE(outcome.shutdownPending, field == "shutdown" && value == 1);
    // None of these replies has status 10, so nothing may be said about recording.
    QVERIFY(!outcome.recordingState);
    // A second identical reply changes nothing.
    const GoProStatusOutcome again = impl.applyStatus(map(reply));
    QVERIFY(!again.recordingDuration && !again.remainingPhotos && !again.photosCaptured && !again.videosCaptured
            && !again.remainingRecordingDuration);
}

// The rows are pieces of JSON, not whole replies; the test puts them in where a number belongs.
void TestGoProCameraNewImpl::wrongTypedValuesKeepTheLastGoodOnes_data()
{
    QTest::addColumn<QByteArray>("wrong");
    QTest::newRow("text") << QByteArray(R"("x")");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("huge") << QByteArray("1e300");
    QTest::newRow("boolean") << QByteArray("true");
    QTest::newRow("array") << QByteArray("[3]");
    QTest::newRow("object") << QByteArray("{}");
}

void TestGoProCameraNewImpl::wrongTypedValuesKeepTheLastGoodOnes()
{
    QFETCH(QByteArray, wrong);
    RecordingCallback callback;
    GoProCameraNewImpl impl(&callback);
    impl.adoptDescription(GoProSelfDescription::read(QJsonDocument::fromJson(smallDescription).object(), false));
    // Sets a known good state first: battery 2, recording on, 5 photos, mode 1 with sub-mode 1,
    // and two settings.
    GoProStatusOutcome outcome = impl.applyStatus(
        map(R"({"status": {"2": 2, "10": 1, "38": 5, "43": 1, "44": 1}, "settings": {"2": 9, "3": 8}})"));
    // Five status values and two settings make 7.
    QCOMPARE(outcome.readValues, 7);
    QVERIFY(!outcome.onlyRefusedValues());
    // A copy, because the next reply works on the same member.
    const ModeEntry mode = impl.currentMode;
    callback.reports.clear();

    // W marks the places for the wrong value and occurs nowhere else in the text, so a plain
    // replace fills all six.
    QByteArray reply = R"({"status": {"2": W, "10": W, "38": W, "43": W, "44": W, "30": "name"}, "settings": {"2": W}})";
    reply.replace("W", wrong);
    outcome = impl.applyStatus(QJsonDocument::fromJson(reply).object());
    QVERIFY(outcome.onlyRefusedValues());
    // Five status values and one setting are refused. The text under status 30 is not counted, so
    // a name there does not make a reply look faulty.
    QCOMPARE(outcome.refusedValues, 6);
    // Lists refused settings alone; the status value that shares the id 2 does not appear a second
    // time.
    QCOMPARE(outcome.refusedSettings, QStringList{"2"});
    QVERIFY(!outcome.recordingState && !outcome.photosCaptured && !outcome.modeChanged);
    // The settings part is still handed on, but without the refused entry, so nobody downstream
    // takes it for a value.
    QVERIFY(outcome.settings && !outcome.settings->contains("2"));
    QCOMPARE(impl.currentMode.name, mode.name);
    QCOMPARE(impl.currentApiMode, 1);
    QCOMPARE(impl.rawBatteryLevel, 2);
    QVERIFY(impl.recording);
    QCOMPARE(impl.lastPhotosCaptured, qint64(5));
    // The id 2 means different things in the two parts of a reply: as a status it is the battery
    // level, 2, and as a setting it is the resolution, 9. Both keep their earlier values.
    QCOMPARE(impl.statusValues.at("2"), 9);
    QVERIFY(callback.reports.isEmpty());

    // One good value among wrong ones is still an answer.
    reply = R"({"status": {"2": W, "38": 6}})";
    reply.replace("W", wrong);
    outcome = impl.applyStatus(QJsonDocument::fromJson(reply).object());
    QVERIFY(!outcome.onlyRefusedValues());
    QCOMPARE(*outcome.photosCaptured, qint64(6));
    // The good value beside it does not let the wrong one through: the battery stays at 2.
    QCOMPARE(impl.rawBatteryLevel, 2);
}

// Shows that the kind of recording is decided before the mode in the same reply is taken over.
void TestGoProCameraNewImpl::recordingFollowsTheModeBeforeThisReply()
{
    GoProCameraNewImpl impl(nullptr);
    // Says at once that the camera is recording and that it is in mode 0 with sub-mode 0, which is
    // Video.
    const QVariantMap reply = map(R"({"status": {"10": 1, "43": 0, "44": 0}})");
    GoProStatusOutcome outcome = impl.applyStatus(reply);
    // The fresh model is not yet in Video when the recording flag is read, so the outcome is Photo
    // although the mode is Video afterwards.
    QCOMPARE(*outcome.recordingState, GoProStatusOutcome::Photo);
    QVERIFY(outcome.modeChanged);
    QCOMPARE(impl.currentMode.name, QStringLiteral("Video"));
    outcome = impl.applyStatus(reply);
    // The same reply now finds Video already stored, so the outcome differs while the mode no
    // longer changes.
    QCOMPARE(*outcome.recordingState, GoProStatusOutcome::Video);
    QVERIFY(!outcome.modeChanged);
    QCOMPARE(*impl.applyStatus(map(R"({"status": {"10": 0}})")).recordingState, GoProStatusOutcome::Idle);

    // The sub-mode survives a change of mode.
    impl.applyStatus(map(R"({"status": {"43": 1, "44": 1}})"));
    QCOMPARE(impl.currentMode.name, QStringLiteral("Continuous Shot"));
    // Gives the mode without a sub-mode. The stored sub-mode 1 is combined with mode 2, which is
    // Time Lapse.
    impl.applyStatus(map(R"({"status": {"43": 2}})"));
    QCOMPARE(impl.currentMode.name, QStringLiteral("Time Lapse"));
}

// The remaining time is reported when its whole minutes change, not with each second: 3599 and
// 3560 both give 59 minutes, while 3539 gives 58. What is reported is still the full number of
// seconds.
void TestGoProCameraNewImpl::remainingDurationFollowsWholeMinutes()
{
    GoProCameraNewImpl impl(nullptr);
    QCOMPARE(*impl.applyStatus(map(R"({"status": {"35": 3599}})")).remainingRecordingDuration, qint64(3599));
    QVERIFY(!impl.applyStatus(map(R"({"status": {"35": 3560}})")).remainingRecordingDuration);
    QCOMPARE(*impl.applyStatus(map(R"({"status": {"35": 3539}})")).remainingRecordingDuration, qint64(3539));
    QCOMPARE(impl.remainingMinutes, 58);
}

// A changed battery level reaches the callback twice in one reply, once directly and once with the
// pending values. The first reply only sets a level to change from.
void TestGoProCameraNewImpl::batteryIsReportedAtOnceAndAsPending()
{
    RecordingCallback callback;
    GoProCameraNewImpl impl(&callback);
    impl.applyStatus(map(R"({"status": {"2": 3}})"));
    callback.reports.clear();
    impl.applyStatus(map(R"({"status": {"2": 2}})"));
    const QList<QPair<QString, int>> twice = {{GoProKeys::BatteryLevel, 2}, {GoProKeys::BatteryLevel, 2}};
    QCOMPARE(callback.reports, twice);
    callback.reports.clear();
    // The unchanged level is held back on both ways, so nothing is reported.
    impl.applyStatus(map(R"({"status": {"2": 2}})"));
    QVERIFY(callback.reports.isEmpty());
}

// The return value tells whether something changed that matters outside, which is not the same as
// whether a value was stored.
void TestGoProCameraNewImpl::pendingValues()
{
    RecordingCallback callback;
    GoProCameraNewImpl impl(&callback);
    QVERIFY(!impl.applyPendingValues({}));
    // Names of status entries are remembered but go nowhere.
    QVERIFY(!impl.applyPendingValues({{"41", 1}, {"43", 2}, {"46", 1}}));
    QVERIFY(callback.reports.isEmpty());
    QCOMPARE(impl.statusValues.at("43"), 2);

    // This entry is kept as a flag: the 5 sent is stored as 1.
    QVERIFY(impl.applyPendingValues({{"2", 9}, {"camera/OM", 5}}));
    QVERIFY(impl.cameraOm);
    QCOMPARE(impl.statusValues.at("camera/OM"), 1);
    // The value is the same as the one remembered from the call before, so it is no change.
    QVERIFY(!impl.applyPendingValues({{"2", 9}}));

    // The battery of a second camera does not count as a change.
    QVERIFY(!impl.applyPendingValues({{"secondary_camera_battery_level", 2}}));

    callback.reports.clear();
    // Three entries in one call, of which one leads to a report. The unknown name is not
    // remembered either.
    QVERIFY(impl.applyPendingValues({{"3", 1}, {"ota_cancelled", 1}, {"zz", 4}}));
    QCOMPARE(callback.reports.size(), 1);
    QVERIFY(impl.statusValues.count("zz") == 0);

    callback.reports.clear();
    // The battery level can also come under this name. It ends in the same member and is reported
    // under the usual battery key, so listeners need to know one key.
    impl.applyPendingValues({{"camera/blx", 2}});
    QCOMPARE(impl.rawBatteryLevel, 2);
    QCOMPARE(callback.reports.first(), qMakePair(GoProKeys::BatteryLevel, 2));
}

// The filter in the small description removes frame rate value 5 while the resolution is 1. The
// test switches it on, repeats it and switches it off.
void TestGoProCameraNewImpl::filtersFollowTheSettings()
{
    GoProCameraNewImpl impl(nullptr);
    impl.adoptDescription(GoProSelfDescription::read(QJsonDocument::fromJson(smallDescription).object(), false));
    const GoProSettingPtr fps = impl.findSetting("3");
    QVERIFY(fps);
    // Before the first reply no resolution is known, so the filter is off and both options are
    // allowed.
    QCOMPARE(allowedValues(fps), (QList<int>{8, 5}));

    // Resolution 1 activates the filter, which leaves 8 as the one frame rate allowed.
    GoProStatusOutcome outcome = impl.applyStatus(map(R"({"settings": {"2": 1, "3": 8}})"));
    QVERIFY(outcome.refreshSelectionLists);
    QCOMPARE(allowedValues(fps), QList<int>{8});
    QCOMPARE(outcome.settings->value("2").toInt(), 1);

    // An identical reply must not ask for a refresh, or the lists would be rebuilt with each poll.
    outcome = impl.applyStatus(map(R"({"settings": {"2": 1, "3": 8}})"));
    QVERIFY(!outcome.refreshSelectionLists);

    // The same record is used throughout; its options were hidden and not deleted, so 5 comes back
    // once the resolution is 9.
    impl.applyStatus(map(R"({"settings": {"2": 9, "3": 8}})"));
    QCOMPARE(allowedValues(fps), (QList<int>{8, 5}));
}

void TestGoProCameraNewImpl::filtersFollowStatusValues()
{
    const GoProSelfDescription description
        = GoProSelfDescription::read(QJsonDocument::fromJson(statusFilterDescription).object(), false);
    QCOMPARE(description.schema.filters.size(), size_t(3));
    // Conditions on settings and on status values are kept in separate maps, since the same id can
    // occur in both. The first filter has a status condition alone, the third has one of each.
    QVERIFY(description.schema.filters[0]->activatedBy.empty());
    QCOMPARE(description.schema.filters[0]->activatedByStatus.at("74"), std::set<int>{0});
    QCOMPARE(description.schema.filters[2]->activatedBy.at("2"), std::set<int>{1});
    QCOMPARE(description.schema.filters[2]->activatedByStatus.at("65"), std::set<int>{1});

    GoProCameraNewImpl impl(nullptr);
    impl.adoptDescription(description);
    const GoProSettingPtr fps = impl.findSetting("3");
    const GoProSettingPtr audio = impl.findSetting("95");
    // Status 74 is 1, which neither audio filter names. The third filter has its setting, but
    // status 65 is 0, so it stays off as well.
    GoProStatusOutcome outcome = impl.applyStatus(map(R"({"status": {"74": 1, "65": 0}, "settings": {"2": 1, "3": 8, "95": 0}})"));
    QCOMPARE(allowedValues(audio), (QList<int>{0, 1}));
    QCOMPARE(allowedValues(fps), (QList<int>{8, 5}));

    // A reply that changes only a status value still refreshes the page.
    outcome = impl.applyStatus(map(R"({"status": {"74": 0, "65": 0}, "settings": {"2": 1, "3": 8, "95": 0}})"));
    QVERIFY(outcome.refreshSelectionLists);
    // This filter names both audio options. With none left the record itself becomes unavailable.
    QVERIFY(allowedValues(audio).isEmpty());
    QVERIFY(!audio->available);

    // Carries no settings, so the resolution 1 has to be remembered from the reply before for the
    // third filter to switch on.
    outcome = impl.applyStatus(map(R"({"status": {"74": 2, "65": 1}})"));
    QVERIFY(outcome.refreshSelectionLists);
    QCOMPARE(allowedValues(audio), QList<int>{1});
    QVERIFY(audio->available);
    // Both the setting and the status value hold.
    QCOMPARE(allowedValues(fps), QList<int>{8});

    // The status condition still holds, but one failed condition is enough to switch the filter
    // off.
    outcome = impl.applyStatus(map(R"({"status": {"74": 2, "65": 1}, "settings": {"2": 9}})"));
    QCOMPARE(allowedValues(fps), (QList<int>{8, 5}));
    outcome = impl.applyStatus(map(R"({"status": {"74": 2, "65": 1}})"));
    QVERIFY(!outcome.refreshSelectionLists);

    // A status id that no filter names is no reason to refresh.
    outcome = impl.applyStatus(map(R"({"status": {"74": 2, "65": 1, "70": 4}})"));
    QVERIFY(!outcome.refreshSelectionLists);

    // A new description starts without status values.
    impl.adoptDescription(description);
    // These values equal the last ones before the description was adopted again. They count as a
    // change only because the remembered ones were dropped.
    outcome = impl.applyStatus(map(R"({"status": {"74": 2, "65": 1}})"));
    QVERIFY(outcome.refreshSelectionLists);
}

// The same rules with the full description: status 74 at 1 allows the six audio options, 0 allows
// none, and 3 takes away option 0.
void TestGoProCameraNewImpl::hero5AudioInputFollowsTheAccessoryStatus()
{
    GoProCameraNewImpl impl(nullptr);
    impl.adoptDescription(GoProSelfDescription::read(hero5Description(), false));
    const GoProSettingPtr audio = impl.findSetting("95");
    QVERIFY(audio);
    impl.applyStatus(map(R"({"status": {"74": 1}, "settings": {"95": 0}})"));
    QCOMPARE(allowedValues(audio), (QList<int>{0, 1, 2, 3, 4, 5}));
    // Without the accessory the camera offers no audio input at all.
    impl.applyStatus(map(R"({"status": {"74": 0}})"));
    QVERIFY(allowedValues(audio).isEmpty());
    QVERIFY(!audio->available);
    // Also checks the way back: the record becomes available again after having had no options.
    impl.applyStatus(map(R"({"status": {"74": 3}})"));
    QCOMPARE(allowedValues(audio), (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(audio->available);
}

// Replies that change a few settings and status values at a time leave every
// record as one reply of the final values leaves a fresh camera model.
void TestGoProCameraNewImpl::refreshAfterManyRepliesMatchesAFreshReading()
{
    const QJsonObject document = hero5Description();
    // Collects the option values from the raw document and not from the records under test. A
    // setting listed under several modes gets its values added to one list.
    std::map<QString, std::vector<int>> optionValues;
    for (const QJsonValue &mode : document.value("modes").toArray()) {
        for (const QJsonValue &setting : mode.toObject().value("settings").toArray()) {
            // Going through a variant gives the same text whether the id is written as a number or
            // as a string.
            const QString id = setting.toObject().value("id").toVariant().toString();
            for (const QJsonValue &option : setting.toObject().value("options").toArray())
                optionValues[id].push_back(option.toObject().value("value").toInt());
        }
    }
    std::vector<QString> ids;
    for (const auto &entry : optionValues) {
        // Settings without options are left out, because the code below takes the first value and
        // divides by the size of the list.
        if (!entry.second.empty())
            ids.push_back(entry.first);
    }
    const QStringList statusIds = {"65", "74"};

    SelectingCallback callback;
    GoProCameraNewImpl impl(&callback);
    // Has to come before the first reply, which already calls back into the model.
    callback.impl = &impl;
    impl.adoptDescription(GoProSelfDescription::read(document, false));
    QVariantMap settings;
    QVariantMap status;
    for (const QString &id : ids)
        settings.insert(id, optionValues[id].front());
    for (const QString &id : statusIds)
        status.insert(id, 1);
    impl.applyStatus({{"status", status}, {"settings", settings}});

    // A fixed seed gives the same replies in each run, so a failure can be repeated.
    quint32 seed = 19;
    auto next = [&seed](quint32 bound) {
        // The multiplication is meant to overflow; unsigned arithmetic wraps around at 32 bits.
        seed = seed * 1664525u + 1013904223u;
        // The lowest bits of such a sequence repeat quickly, so they are shifted out first. The
        // result lies between 0 and bound - 1, and bound must not be 0.
        return (seed >> 8) % bound;
    };
    // Makes 60 replies with 4 draws each. A setting can be drawn twice or get the value it already
    // has, so some replies change less.
    for (int reply = 0; reply < 60; ++reply) {
        for (int change = 0; change < 4; ++change) {
            const QString &id = ids[next(quint32(ids.size()))];
            const std::vector<int> &values = optionValues[id];
            settings.insert(id, values[next(quint32(values.size()))]);
        }
        // Changes a status value in 20 of the 60 replies, to a number from 0 to 3, so that filters
        // with status conditions switch as well.
        if (reply % 3 == 0)
            status.insert(statusIds[int(next(2))], int(next(4)));
        // Sends the full maps each time, as a camera does, and leaves it to the model to find what
        // changed.
        impl.applyStatus({{"status", status}, {"settings", settings}});
    }

    // The second model sees just the final values. Whatever differs between the two must come from
    // the steps in between.
    SelectingCallback freshCallback;
    GoProCameraNewImpl fresh(&freshCallback);
    freshCallback.impl = &fresh;
    fresh.adoptDescription(GoProSelfDescription::read(document, false));
    fresh.applyStatus({{"status", status}, {"settings", settings}});

    int compared = 0;
    int restricted = 0;
    for (const GoProSettingPtr &record : fresh.settings) {
        // The two models have their own records, so they are paired by id and compared by content.
        const GoProSettingPtr other = impl.findSetting(record->id);
        QVERIFY(other);
        QCOMPARE(allowedValues(other), allowedValues(record));
        QVERIFY2(other->available == record->available, qPrintable(record->id));
        // The comparison counts as 1 when the filters took something away from this record.
        restricted += record->options.size() != record->allowedOptions().size();
        ++compared;
    }
    // These two checks keep the test from passing on an empty or unfiltered description, where the
    // records would agree without proving anything.
    QVERIFY(compared > 50);
    QVERIFY(restricted > 0);
}

void TestGoProCameraNewImpl::protuneResetFollowsItsSetting()
{
    SelectingCallback callback;
    GoProCameraNewImpl impl(&callback);
    callback.impl = &impl;
    impl.adoptDescription(GoProSelfDescription::read(QJsonDocument::fromJson(smallDescription).object(), false));
    // The command is found in the same way as a setting and has an availability of its own, which
    // is true before a reply arrives.
    const GoProSettingPtr reset = impl.findSetting(GoProKeys::VideoProtuneReset);
    QVERIFY(reset && reset->available);
    // Setting 10 is the Protune switch; with it off there is nothing to reset and the command
    // becomes unavailable.
    impl.applyStatus(map(R"({"settings": {"10": 0}})"));
    QVERIFY(!reset->available);
    // Another setting's change leaves it as it was.
    impl.applyStatus(map(R"({"settings": {"10": 0, "2": 9}})"));
    QVERIFY(!reset->available);
    impl.applyStatus(map(R"({"settings": {"10": 1}})"));
    QVERIFY(reset->available);
    // The counterpart of the check above: a change of the resolution leaves an available command
    // available too.
    impl.applyStatus(map(R"({"settings": {"10": 1, "2": 1}})"));
    QVERIFY(reset->available);
}

// An announced address is accepted when 12 hexadecimal digits remain without colons or dashes, and
// it is stored in lower case. The rows that keep 112233445566 are the refused ones.
void TestGoProCameraNewImpl::macIsKeptUnlessValid_data()
{
    QTest::addColumn<QString>("announced");
    QTest::addColumn<QString>("kept");
    QTest::newRow("colons") << "0A:1B:2C:3D:4E:5F" << "0a1b2c3d4e5f";
    QTest::newRow("dashes") << "d6-d9-19-fc-23-dd" << "d6d919fc23dd";
    QTest::newRow("plain") << "d6d919fc23dd" << "d6d919fc23dd";
    QTest::newRow("redacted") << "redacted" << "112233445566";
    QTest::newRow("empty") << "" << "112233445566";
    QTest::newRow("not hex") << "0g1b2c3d4e5f" << "112233445566";
    // Has 13 digits; it is refused and not shortened to 12.
    QTest::newRow("too long") << "0a1b2c3d4e5f6" << "112233445566";
}

void TestGoProCameraNewImpl::macIsKeptUnlessValid()
{
    QFETCH(QString, announced);
    QFETCH(QString, kept);
    GoProCameraNewImpl impl(nullptr);
    // Set before the description is adopted, so that a refused address has an older value to leave
    // in place.
    impl.apMac = "112233445566";
    // Holds nothing but the address, so the description is also read without modes or settings.
    QJsonObject document;
    document.insert("info", QJsonObject{{"ap_mac", announced}});
    impl.adoptDescription(GoProSelfDescription::read(document, false));
    QCOMPARE(impl.apMac, kept);
}

// The two expectations are independent: one judges the HTTP reply, the other whether JSON can be
// found in it.
void TestGoProCameraNewImpl::replyReading_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("parses");
    QTest::newRow("ok") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\n{}") << true << true;
    // A success without a body, so there is nothing to parse.
    QTest::newRow("ok without length") << QByteArray("HTTP/1.0 204 No Content\r\n\r\n") << true << false;
    // Text in front of the first brace is skipped, so the object after the note is still read.
    QTest::newRow("text before brace") << QByteArray("HTTP/1.0 200 OK\r\n\r\n// note\n{\"a\":1}") << true << true;
    QTest::newRow("array body") << QByteArray("HTTP/1.0 200 OK\r\n\r\n[1]") << true << true;
    // The status decides about success, yet the body of a failed reply can still be parsed.
    QTest::newRow("server error") << QByteArray("HTTP/1.0 500 Error\r\n\r\n{}") << false << true;
    QTest::newRow("not found") << QByteArray("HTTP/1.1 404 Not Found\r\n\r\n") << false << false;
    // Announces 10 bytes but brings 4, so it fails in spite of the status 200.
    QTest::newRow("truncated") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n{\"a\"") << false << false;
    QTest::newRow("headers cut") << QByteArray("HTTP/1.0 200 OK\r\nContent-") << false << false;
    // Without a status line the reply is no success, but the bare text is still read as JSON.
    QTest::newRow("no status line") << QByteArray("{}") << false << true;
    QTest::newRow("nothing") << QByteArray() << false << false;
    QTest::newRow("garbage") << QByteArray("HTTP/1.0 200 OK\r\n\r\nnot json") << true << false;
    QTest::newRow("blank and braces") << QByteArray("HTTP/1.0 200 OK\r\n\r\n  {}") << true << true;
}

void TestGoProCameraNewImpl::replyReading()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, success);
    QFETCH(bool, parses);
    // The problem is given as text, and an empty text means that there is none.
    QCOMPARE(SocketDownloader::replyProblem(raw).isEmpty(), success);
    QCOMPARE(GoProReply::json(raw).has_value(), parses);
}

// Runs without a graphical application object, as nothing here needs a window. The moc file is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestGoProCameraNewImpl)
#include "tst_goprocameranewimpl.moc"
