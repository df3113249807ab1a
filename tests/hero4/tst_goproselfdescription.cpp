/*
 * Feeds camera self-descriptions to GoProSelfDescription::read and compares the result with fixed
 * expectations. The input is either a JSON file, which load() reads, or a small inline document,
 * which parse() turns into an object. Two helpers flatten the result into text lists: page() walks
 * the sections and their records, and modeNames() lists the offered modes, so one comparison
 * covers both content and order. The tests share no state, and the second argument of read()
 * decides whether TimeWARP may be offered.
 */
#include "drivers/hero4/goprocameranewimpl.h"
#include "drivers/hero4/goprokeys.h"
#include "drivers/hero4/goproreply.h"
#include "drivers/hero4/goproselfdescription.h"

#include "testsupport.h"

#include <QFile>
#include <QtTest>

namespace {

// A file that cannot be opened and a reply that GoProReply::json gives no document for both end as
// an empty object, with no error reported here. realCameras() therefore checks for an empty object
// first, so that a missing file does not show up as wrong counts.
QJsonObject load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto document = GoProReply::json(file.readAll());
    return document ? document->object() : QJsonObject();
}

// Malformed text gives an empty object rather than a failure, since the parse error is not asked
// for. A typo in an inline document then looks like a description without modes or sections.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Records of other kinds get no line in page(), though they still count in schema.settings. A new
// widget kind has to be added here before the tests can see its fields.
bool hasField(int kind)
{
    return kind == WK_Button || kind == WK_Child || kind == WK_ReadOnly || kind == WK_Select
        || kind == WK_Slider || kind == WK_Toggle;
}

// The page as "section: caption kind" lines, in page order.
QStringList page(const GoProSelfDescription &description)
{
    // The walk goes by section and not by record, so a record that belongs to two sections gives
    // two lines, one under each.
    QStringList lines;
    for (const SettingSectionPtr &section : description.sections) {
        for (const GoProSettingPtr &record : description.schema.sectionSettings.at(section)) {
            if (hasField(record->kind))
                lines << QStringLiteral("%1: %2 %3").arg(section->displayName, record->displayName).arg(record->kind);
        }
    }
    return lines;
}

QStringList modeNames(const GoProSelfDescription &description)
{
    QStringList names;
    for (const ModeEntry &mode : description.offeredModes)
        names << mode.name;
    return names;
}

} // namespace

class TestGoProSelfDescription : public QObject
{
    Q_OBJECT

private slots:
    void realCameras_data();
    void realCameras();
    void smallCamera();
    void timeWarpOnlyForTheHero7();
    void firstListingOfASettingWins();
    void hintsDecideTheWidget();
    void sectionOrder();
    void services();
    void settingsAreOrderedAsText();
    void emptyDescription();
};

// Qt Test pairs this with realCameras() by name and runs that once per row. The modes column says
// how many names to take from the front of the full list there; 10 takes all of it.
void TestGoProSelfDescription::realCameras_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("filters");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("modes");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("mac");
    QTest::newRow("HERO4 Black") << "gpControl-Hero4Black.json" << 133 << 258 << 67 << 10 << "4.0000" << "redacted";
    QTest::newRow("HERO5 Black") << "gpControl-HERO5Black.json" << 188 << 793 << 81 << 10 << "5.1000" << "d6d919fc23dd";
}

void TestGoProSelfDescription::realCameras()
{
    QFETCH(QString, file);
    QFETCH(int, records);
    QFETCH(int, filters);
    QFETCH(int, fields);
    QFETCH(int, modes);
    QFETCH(QString, version);
    QFETCH(QString, mac);
    const QJsonObject document = load(TestSupport::dataPath("camera-replies/" + file));
    QVERIFY(!document.isEmpty());
    const GoProSelfDescription description = GoProSelfDescription::read(document, false);
    QCOMPARE(int(description.schema.settings.size()), records);
    QCOMPARE(int(description.schema.filters.size()), filters);
    QCOMPARE(page(description).size(), fields);
    QCOMPARE(modeNames(description),
             QStringList({"Video", "Video Plus Photo", "Video Time Lapse", "Looping", "Photo", "Continuous Shot",
                          "Night", "Burst", "Time Lapse", "Night Lapse"}).mid(0, modes));
    // The version is a float, which cannot hold 5.1 exactly; printed with four decimals it
    // compares reliably as "5.1000".
    QCOMPARE(QString::number(description.schema.version, 'f', 4), version);
    QCOMPARE(description.schema.apMac, mac);
    // The command map holds short paths such as /command/shutter, while the service url below
    // starts with /gp/gpControl.
    QCOMPARE(description.commandMap.at(GoProKeys::Shutter), QStringLiteral("/command/shutter"));
    QCOMPARE(description.schema.services.at(GoProKeys::LiveStreamStop)->url,
             QStringLiteral("/gp/gpControl/execute?p1=gpStream&c1=stop"));
}

void TestGoProSelfDescription::smallCamera()
{
    const GoProSelfDescription description =
        GoProSelfDescription::read(load(TestSupport::dataPath("hero4/small-self-description.json")), false);
    QCOMPARE(modeNames(description), QStringList({"Video", "Video Plus Photo", "Video Time Lapse", "Looping",
                                                  "Photo", "Continuous Shot", "Night"}));
    // Each line ends with the number of the record's widget kind, so renumbering the WK_ values
    // breaks this list just as a change of order does.
    const QStringList expected = {
        "Video Settings: Resolution 7",
        "Video Settings: Frames Per Second 7",
        "Video Settings: Protune 9",
        "Video Settings: Reset Protune 4",
        "Setup: Streaming: Secondary Stream Bit Rate 7",
        "Setup: Set Date and Time 4",
        "Delete: Delete Last File 4",
        "Camera Info: Version 5",
        "Camera Info: Locate Camera 9",
        "Camera Status: Battery Level 5",
        "Camera Status: SD Card Capacity 6"};
    QCOMPARE(page(description), expected);
    QCOMPARE(description.schema.apMac, QStringLiteral("0a1b2c3d4e5f"));
    QCOMPARE(description.schema.modelNumber, 13);
}

void TestGoProSelfDescription::timeWarpOnlyForTheHero7()
{
    // One document goes through read() twice. Its setting 68 has five options under mode 0: with
    // false the result is four names, with true a fifth, TimeWARP, follows them.
    const char *json = R"({"modes": [{"value": 0, "settings": [{"id": 68, "options": [
        {"value": 0}, {"value": 1}, {"value": 2}, {"value": 3}, {"value": 4}]}]}]})";
    QCOMPARE(modeNames(GoProSelfDescription::read(parse(json), false)),
             QStringList({"Video", "Video Plus Photo", "Video Time Lapse", "Looping"}));
    QCOMPARE(modeNames(GoProSelfDescription::read(parse(json), true)),
             QStringList({"Video", "Video Plus Photo", "Video Time Lapse", "Looping", "TimeWARP"}));
    // Dual Hero, Settings and Playback are never offered.
    const char *others = R"({"modes": [{"value": -1, "settings": [{"id": 1, "options": [{"value": -1}]}]},
        {"value": 4, "settings": [{"id": 1, "options": [{"value": -1}, {"value": 0}]}]},
        {"value": 5, "settings": [{"id": 1, "options": [{"value": 0}]}]}]})";
    // Passing true is the more generous case, so an empty list here shows that the flag opens none
    // of these modes.
    QVERIFY(GoProSelfDescription::read(parse(others), true).offeredModes.empty());
}

void TestGoProSelfDescription::firstListingOfASettingWins()
{
    // Setting 2 is listed under modes 0 and 1 with different names and options. One record
    // remains, with the name and the single option of the first listing; option y is not merged
    // in.
    const GoProSelfDescription description = GoProSelfDescription::read(parse(R"({"modes": [
        {"value": 0, "settings": [{"id": 2, "display_name": "A", "options": [{"display_name": "x", "value": 0}]}]},
        {"value": 1, "settings": [{"id": 2, "display_name": "B", "options": [{"display_name": "y", "value": 1}]}]}]})"),
        false);
    QCOMPARE(int(description.schema.settings.size()), 1);
    const GoProSettingPtr record = description.schema.settings.front();
    QCOMPARE(record->displayName, QStringLiteral("A"));
    QCOMPARE(int(record->options.size()), 1);
    // The path ends at the setting id; the option's value 0 is not part of it.
    QCOMPARE(record->options.front()->path, QStringLiteral("/setting/2"));
    // Both listings still offer their own modes.
    QCOMPARE(modeNames(description), QStringList({"Video", "Continuous Shot"}));
}

void TestGoProSelfDescription::hintsDecideTheWidget()
{
    // Setting 5 is hinted twice, without a widget type under First and as a toggle under Setup.
    // Setting 99 and the command "missing" are defined nowhere in the document, so the expected
    // page has no line for them. Setting 47 has no hint at all, yet it is expected under Setup,
    // with "Streaming:" before its caption.
    const GoProSelfDescription description = GoProSelfDescription::read(parse(R"({
      "modes": [{"value": 0, "settings": [{"id": 5, "display_name": "S", "options": [{"value": 1}, {"value": 0}]},
                                          {"id": 47, "display_name": "Rate", "options": [{"value": 1}]}]}],
      "commands": [{"key": "K", "display_name": "Cmd", "url": "/k", "widget_type": "Button"}],
      "display_hints": [
        {"key": "A", "display_name": "First", "settings": [{"setting_id": 5}, {"setting_id": 99}],
         "commands": [{"command_key": "K"}, {"command_key": "missing"}]},
        {"key": "GPCAMERA_GROUP_SETUP", "display_name": "Setup", "settings": [{"setting_id": 5, "widget_type": "toggle"}]}]})"),
        false);
    // The later hint's widget type holds for the setting everywhere.
    QCOMPARE(page(description), QStringList({"Setup: S 9", "Setup: Streaming: Rate 7", "First: S 9", "First: Cmd 4"}));
}

void TestGoProSelfDescription::sectionOrder()
{
    // The hints come out of order and one key comes twice. Sections are expected by rising rank,
    // and those of equal rank in document order: MODE and VIDEO both have rank 0, and MODE is
    // listed first. OTHER goes last with rank 20, and the repeated PHOTO key gives two sections,
    // not one.
    const GoProSelfDescription description = GoProSelfDescription::read(parse(R"({"display_hints": [
        {"key": "OTHER"}, {"key": "GPCAMERA_GROUP_CAMERA_STATUS"}, {"key": "GPCAMERA_GROUP_PHOTO"},
        {"key": "GPCAMERA_GROUP_MODE"}, {"key": "GPCAMERA_GROUP_VIDEO"}, {"key": "GPCAMERA_GROUP_PHOTO"}]})"),
        false);
    QStringList keys;
    // The rank is appended to the key, so one list checks both: VIDEO with rank 0 becomes
    // GPCAMERA_GROUP_VIDEO0.
    for (const SettingSectionPtr &section : description.sections)
        keys << section->key + QString::number(section->rank);
    QCOMPARE(keys, QStringList({"GPCAMERA_GROUP_MODE0", "GPCAMERA_GROUP_VIDEO0", "GPCAMERA_GROUP_PHOTO1",
                                "GPCAMERA_GROUP_PHOTO1", "GPCAMERA_GROUP_CAMERA_STATUS7", "OTHER20"}));
}

void TestGoProSelfDescription::services()
{
    const GoProSelfDescription description = GoProSelfDescription::read(
        parse(R"({"services": {"live_stream_start": {"version": 1}, "media_list": {"url": "/gp/gpMediaList"}}})"), false);
    const auto &services = description.schema.services;
    // The table has six entries although the document lists two. A service that the document
    // leaves out is still present, with NotSupported as its url, so at() finds it and the url
    // tells whether it can be used.
    QCOMPARE(int(services.size()), 6);
    QCOMPARE(services.at(GoProKeys::LiveStreamStart)->url, QString(""));
    QCOMPARE(services.at(GoProKeys::MediaList)->url, QStringLiteral("/gp/gpMediaList"));
    QCOMPARE(services.at(GoProKeys::LiveStreamStop)->url, GoProKeys::NotSupported);
    QCOMPARE(services.at(GoProKeys::FwUpdate)->url, GoProKeys::NotSupported);
}

void TestGoProSelfDescription::settingsAreOrderedAsText()
{
    // Ids are ordered as text, so "10" comes before "2", and digits come before the letters of a
    // command key. The command with the key "10" clashes with setting 10 and gets no record.
    const GoProSelfDescription description = GoProSelfDescription::read(parse(R"({
        "modes": [{"value": 0, "settings": [{"id": 2}, {"id": 10}]}],
        "commands": [{"key": "GPCAMERA_SHUTTER"}, {"key": "10", "display_name": "not indexed"}]})"),
        false);
    QStringList ids;
    for (const GoProSettingPtr &record : description.schema.settings)
        ids << record->id;
    QCOMPARE(ids, QStringList({"10", "2", "GPCAMERA_SHUTTER"}));
    // A setting path on the front record shows that the setting, not the command, kept the id 10.
    QCOMPARE(description.schema.settings.front()->path, QStringLiteral("/setting/10"));
}

void TestGoProSelfDescription::emptyDescription()
{
    // An empty object is also what load() and parse() return on failure. The lists stay empty and
    // the version 0, but the service table is still filled.
    const GoProSelfDescription description = GoProSelfDescription::read(QJsonObject(), false);
    QVERIFY(description.offeredModes.empty());
    QVERIFY(description.commandMap.empty());
    QVERIFY(description.sections.empty());
    QCOMPARE(int(description.schema.services.size()), 6);
    QCOMPARE(description.schema.version, 0.0f);
    QVERIFY(description.schema.apMac.isEmpty());
}

// The tests run on a QCoreApplication and need no window system. The .moc include has to stay, as
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestGoProSelfDescription)
#include "tst_goproselfdescription.moc"
