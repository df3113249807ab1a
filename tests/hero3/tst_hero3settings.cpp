/*
 * Two of the tests build a camera object alone and inspect the field list it makes from its
 * tables. The other two run a simulated camera through Hero3Rig, which has to be started,
 * connected and given its first settings before a field is touched. From there a choice made in a
 * field is followed to the simulator's request log and state, and a change in that state is
 * followed back to the field.
 */
#include "hero3rig.h"

#include "camera/cameramodellist.h"
#include "drivers/hero3/hero3comboboxfield.h"
#include "qmlmodels/datetimefield.h"

#include <QSignalSpy>

namespace {

// Keeps the order of the list, so comparing the result also checks the order of the rows in the
// dialog.
QStringList labels(GenericFieldList *fields)
{
    QStringList out;
    for (int i = 0; i < fields->count(); ++i)
        out << fields->at(i)->label();
    return out;
}

// A field of another class gives a null cast and is skipped, so callers can use rows and payload
// without a check of their own.
QList<Hero3ComboBoxField *> choiceFields(GenericFieldList *fields)
{
    QList<Hero3ComboBoxField *> out;
    for (int i = 0; i < fields->count(); ++i) {
        if (auto *field = qobject_cast<Hero3ComboBoxField *>(fields->at(i)))
            out << field;
    }
    return out;
}

// Expected after the table's own fields for each camera type tested, in this order.
const QStringList extraFields {"Delete last file", "Delete all files from SD", "Camera information", "Camera date"};

} // namespace

// The settings dialog of the older cameras, built from the shipped tables:
// which fields each camera type gets, that every choice reaches the camera
// as its byte, and that the dialog follows the camera.
class TestHero3Settings : public QObject
{
    Q_OBJECT

    QObject m_owner;

private slots:
    // QTest runs this once before the first test function, so the model list is set up before a
    // camera is built. The owner is a member and therefore outlives the single tests.
    void initTestCase() { CameraModelList::instance(&m_owner); }
    void tablesForEveryType_data();
    void tablesForEveryType();
    void everyChoiceSendsItsByte_data();
    void everyChoiceSendsItsByte();
    void fieldsFollowTheCameraWithoutSending();
    void dialogRequest();
};

void TestHero3Settings::tablesForEveryType_data()
{
    QTest::addColumn<int>("cameraType");
    QTest::addColumn<QStringList>("choices");
    const QStringList hd3Shores {"Video Resolution", "Frame Rate", "Time-lapse", "Upside Down", "Spot Meter",
                                 "Looping Video", "Preview", "LED", "Sound", "Default at Power Up", "NTSC/PAL",
                                 "Locate Camera"};
    // The longest common list, 19 labels; the lists below are made from it by adding or removing a
    // few.
    const QStringList hd3All {"Video Resolution", "Frame Rate", "Field of View", "Photo Resolution", "Continuous Shot",
                              "Burst Rate", "Time-lapse", "Upside Down", "Spot Meter", "Video + Photo",
                              "Looping Video", "Protune", "White Balance", "Preview", "LED", "Sound",
                              "Default at Power Up", "NTSC/PAL", "Locate Camera"};
    QStringList bawa = hd3All;
    // Index 3 puts the label between Field of View and Photo Resolution, which gives 20 labels.
    bawa.insert(3, "Low Light");
    QStringList uluwatu = hd3All;
    // Each label occurs once in the list, so removing one match is enough: 19 less 4 leaves 15.
    for (const char *missing : {"Continuous Shot", "Video + Photo", "Protune", "White Balance"})
        uluwatu.removeOne(missing);
    QStringList blacks = hd3All;
    for (const char *missing : {"Continuous Shot", "Video + Photo"})
        blacks.removeOne(missing);
    QTest::newRow("1 HERO2") << 1
                             << QStringList {"Locate Camera", "Preview", "Video Resolution", "Field of View",
                                             "Photo Resolution", "Time-lapse", "Up/Down", "Spot Meter",
                                             "Default at Power Up", "Protune", "NTSC/PAL", "LED", "Sound"};
    QTest::newRow("2 HERO3 Silver") << 2 << hd3Shores;
    QTest::newRow("3 HERO3 Black") << 3 << blacks;
    // Type 4 stands for the types without a row of their own here and gets the unchanged list.
    QTest::newRow("4 any other") << 4 << hd3All;
    QTest::newRow("10 HERO3+ Silver") << 10 << uluwatu;
    QTest::newRow("11 HERO3+ Black") << 11 << bawa;
}

void TestHero3Settings::tablesForEveryType()
{
    QFETCH(int, cameraType);
    QFETCH(QStringList, choices);
    GoProHero3Camera camera("cam", CameraModel::GoPro_Hero_3, nullptr);
    // No connection is made in this test. The fields come from these two calls, which must get the
    // same camera type.
    camera.loadSettings(cameraType);
    camera.loadJsonAppValues(cameraType);
    QCOMPARE(labels(camera.settingsFields()), choices + extraFields);
    // Each group of the table heads its rows; the extra fields have their own.
    QStringList headings;
    for (int i = 0; i < camera.settingsFields()->count(); ++i) {
        const QString section = camera.settingsFields()->at(i)->section();
        // A heading is noted when the section differs from the row before. A group split into two
        // runs would therefore appear twice and fail the comparison.
        if (headings.isEmpty() || headings.last() != section)
            headings << section;
    }
    const QStringList expected = cameraType == 1
                                     ? QStringList {"GoPro Camera", "Camera Settings", "Card and date"}
                                     : QStringList {"Camera Settings", "Capture Settings", "Setup", "Camera Info",
                                                    "Card and date"};
    QCOMPARE(headings, expected);
    for (Hero3ComboBoxField *field : choiceFields(camera.settingsFields())) {
        QVERIFY(field->rows()->count() >= 2);
        // The payload is looked up by row label, so two rows with the same label would share an
        // entry and the counts would differ.
        QCOMPARE(field->payload().count(), field->rows()->count());
        // Before the camera has reported anything no choice may be shown, not even the first row.
        QCOMPARE(field->currentIndex(), -1);
        QVERIFY(field->internalObjectName().startsWith("camera/"));
    }
    if (cameraType == 3) {
        Hero3ComboBoxField *resolution = camera.settingField("CAMERA_VIDEO_RESOLUTION_ID");
        QCOMPARE(resolution->internalObjectName(), QString("camera/VV"));
        QCOMPARE(resolution->rows()->at(0)->label(), QString("1080"));
        // The URL keeps its {t} placeholder at this stage, while the value is already in place as
        // a percent-encoded byte.
        QCOMPARE(resolution->payload().value("1080").toString(), QString("/camera/VV?t={t}&p=%03"));
        QCOMPARE(camera.settingField("CAMERA_LOCATE_ID")->rows()->count(), 2);
    }
    // The byte is written in hexadecimal: 12.5 FPS has the value 11, which becomes %0b.
    if (cameraType == 11)
        QCOMPARE(camera.settingField("CAMERA_FRAME_RATE_ID")->payload().value("12.5 FPS").toString(),
                 QString("/camera/FS?t={t}&p=%0b"));
}

void TestHero3Settings::everyChoiceSendsItsByte_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("HERO2") << int(Hero3Simulator::Hero2);
    QTest::newRow("HERO3 Silver") << int(Hero3Simulator::Hero3Silver);
    QTest::newRow("HERO3 Black") << int(Hero3Simulator::Hero3Black);
    QTest::newRow("HERO3+ Black") << int(Hero3Simulator::Hero3Plus);
}

// Walks through each row of each choice field and compares the request the simulator logged with
// the value stored in the row.
void TestHero3Settings::everyChoiceSendsItsByte()
{
    QFETCH(int, model);
    Hero3Rig rig;
    Hero3Simulator::Options options;
    options.hls = false;
    QVERIFY(rig.start(Hero3Simulator::Model(model), options));
    rig.camera->update_updateInterval(400);
    QVERIFY(rig.connect());
    QVERIFY(rig.waitForSettings());
    int sent = 0;
    bool sawTwoDigitValue = false;
    for (Hero3ComboBoxField *field : choiceFields(rig.camera->settingsFields())) {
        const QByteArray path = "/" + field->internalObjectName().toLatin1();
        // A field the simulator does not know could not be checked against its state, so it fails
        // here with its path as the message.
        QVERIFY2(rig.sim.settingChoices().contains(field->internalObjectName()), path.constData());
        for (int i = 0; i < field->rows()->count(); ++i) {
            const int value = field->rows()->at(i)->value().value<SettingsListItem *>()->value();
            // The log keeps the requests of earlier rows, so a new one is recognised by the count
            // having grown.
            const int before = rig.sim.requestsTo(path).size();
            // Choosing the row already shown sends nothing. Clearing the index first makes the
            // next line a real change even when the camera is already at that value.
            field->set_currentIndex(-1);
            field->set_currentIndex(i);
            // Waits for the request to be finished as well as logged, because the status and the
            // simulator's state are read right after.
            QVERIFY2(waitUntil([&] {
                         const QList<SimRequestRecord> requests = rig.sim.requestsTo(path);
                         return requests.size() > before && requests.last().finishedMs >= 0;
                     }),
                     path.constData());
            const SimRequestRecord request = rig.sim.requestsTo(path).last();
            QCOMPARE(request.queryValue("t"), QByteArray("goprohero"));
            // The parameter arrives as one raw byte, not as digits: the value 10 is the single
            // byte 0x0a and not the text 10.
            QCOMPARE(parameterOf(request), QByteArray(1, char(value)));
            QCOMPARE(request.status, 200);
            // Cutting 7 characters removes the leading camera/, so camera/VV is looked up in the
            // state as VV.
            QCOMPARE(rig.sim.state().settings.value(field->internalObjectName().mid(7)), value);
            sawTwoDigitValue = sawTwoDigitValue || value >= 10;
            ++sent;
        }
    }
    // Guards against a loop that passes because it found few fields or rows.
    QVERIFY(sent > 30);
    // Values below 10 look alike in decimal and hexadecimal, so at least one larger value is
    // needed to prove the encoding.
    QVERIFY(sawTwoDigitValue);
}

void TestHero3Settings::fieldsFollowTheCameraWithoutSending()
{
    Hero3Rig rig;
    Hero3Simulator::Options options;
    options.hls = false;
    QVERIFY(rig.start(Hero3Simulator::Hero3Plus, options));
    QVERIFY(rig.connect());
    QVERIFY(rig.waitForSettings());
    Hero3ComboBoxField *resolution = rig.camera->settingField("CAMERA_VIDEO_RESOLUTION_ID");
    Hero3ComboBoxField *frameRate = rig.camera->settingField("CAMERA_FRAME_RATE_ID");
    QVERIFY(resolution && frameRate);
    // Writes straight into the simulator's state, as if the setting had been changed on the camera
    // itself. The fields can learn of it only from what the camera reports.
    rig.sim.state().settings["VV"] = 10;
    rig.sim.state().settings["FS"] = 11;
    QVERIFY(waitUntil([&] { return resolution->currentItem() && resolution->currentItem()->label() == "720 Super View"; }));
    QVERIFY(waitUntil([&] { return frameRate->currentItem() && frameRate->currentItem()->label() == "12.5 FPS"; }));
    // Showing a reported value changes the index of the field, and that change must not be sent
    // back as a choice.
    QVERIFY(rig.sim.requestsTo("/camera/VV").isEmpty());
    QVERIFY(rig.sim.requestsTo("/camera/FS").isEmpty());
    // A setting the camera does not report shows no choice until one is made.
    QCOMPARE(rig.camera->settingField("CAMERA_LOCATE_ID")->currentIndex(), -1);
    // Choosing what is already shown sends nothing.
    frameRate->set_currentIndex(frameRate->currentIndex());
    // Gives an unwanted request 200 ms to reach the log, since an immediate check could pass too
    // early.
    QTest::qWait(200);
    QVERIFY(rig.sim.requestsTo("/camera/FS").isEmpty());
}

// Checks the request for the dialog through its signal alone; no camera is connected and no window
// is opened.
void TestHero3Settings::dialogRequest()
{
    GoProHero3Camera camera("Attic", CameraModel::GoPro_Hero_3, nullptr);
    QSignalSpy dialogs(&camera, &AbstractCamera::showFieldEditDialog);
    QSignalSpy finished(camera.settingsFields(), &GenericFieldList::editingFinished);
    camera.showSettings();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first().at(0).toString(), QString("Camera settings: Attic"));
    // The dialog gets the camera's own list and not a copy, so edits act directly on the camera's
    // fields.
    QCOMPARE(dialogs.first().at(1).value<GenericFieldList *>(), camera.settingsFields());
    QCOMPARE(dialogs.first().at(2).toBool(), false);
    QCOMPARE(dialogs.first().at(4).toSize(), QSize(800, 600));
    emit camera.settingsFields()->save();
    emit camera.settingsFields()->cancel();
    // Saving and cancelling each end the editing once, which makes two signals.
    QCOMPARE(finished.size(), 2);
}

QTEST_MAIN(TestHero3Settings)
#include "tst_hero3settings.moc"
