#include "app/abstractappmanager.h"
#include "automation/cameracommandmodules.h"
#include "automation/flowmodules.h"
#include "automation/mediamodules.h"
#include "automation/scriptfile.h"
#include "automation/scriptmanager.h"
#include "fakecamera.h"
#include "platform/ios/documentpicker.h"
#include "qmlmodels/textinputfield.h"
#include "settings/globalsettings.h"
#include "storage/dbkeyvalueitem.h"
#include "testsupport.h"

#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

QString fixture(const QString& name)
{
    return TestSupport::dataPath(QStringLiteral("scripts/") + name);
}

QStringList types(const ScriptItemList* list)
{
    QStringList result;
    for (AbstractScriptItem* step : list->items())
        result << QString::number(step->itemType());
    return result;
}

// The user's answers in the pickers: the save dialog is accepted with the
// name it suggests, the open dialog with the next path given.
class AcceptingPicker : public DocumentPicker
{
public:
    QStringList openedIn;
    QStringList suggested;
    QStringList toOpen;
    void pick(QObject*, const QString& startFolder, const QString&, Answer answer) override
    {
        openedIn << startFolder;
        answer(toOpen.isEmpty() ? QString() : toOpen.takeFirst());
    }
    void pickSaveName(QObject*, const QString&, const QString& startName, const QString&, Answer answer) override
    {
        suggested << startName;
        answer(startName);
    }
};

} // namespace

// A script editor on a camera, with the messages it shows.
struct Editor
{
    explicit Editor(CameraModel::ModelId model = CameraModel::GoPro_Hero_5)
        : camera(model)
    {
        QObject::connect(&manager, &AbstractManager::showMessageDialog,
                         [this](const QString& title, const QString& message) { messages << title + ": " + message; });
        editor.set_camera(&camera);
        editor.set_appManager(&manager);
    }

    FakeCamera camera;
    AbstractAppManager manager;
    ScriptManager editor;
    QStringList messages;
};

class TestScriptFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyStepTypeImports();
    void commandsForOtherHostsAreRefused_data();
    void commandsForOtherHostsAreRefused();
    void otherHostFileKeepsOnlyTheCameraCommand();
    void badValuesAreLeftOutAndNamed();
    void brokenFilesAreRefused_data();
    void brokenFilesAreRefused();
    void exportRoundTripsThroughAFile();
    void exportFollowsTheChosenFolder();
    void importedNameThatExistsGetsOneOfItsOwn();
    void exportReportsAFileThatCannotBeWritten();
    void longNamesAreShortenedForTheFileName_data();
    void longNamesAreShortenedForTheFileName();

private:
    QTemporaryDir m_dir;
    AcceptingPicker m_picker;
};

void TestScriptFiles::initTestCase()
{
    DocumentPickerBackend::select(&m_picker);
    GlobalSettings::instance(this);
    GlobalSettings::instance()->update_lastScriptPath(m_dir.path());
}

void TestScriptFiles::everyStepTypeImports()
{
    Editor e;
    QVERIFY(e.editor.importScript(fixture("every-step.cjs")));
    QCOMPARE(e.messages, QStringList{"Import: The script \"Every step\" has been imported from "
                                     + fixture("every-step.cjs") + "."});
    QCOMPARE(e.editor.loadedPreset()->label(), QStringLiteral("Every step"));
    QCOMPARE(types(e.editor.script()).join(' '), QStringLiteral("0 2 3 2 4 5 6 7 9 10 1"));
    ScriptItemList* script = e.editor.script();
    QCOMPARE(script->at(0)->customMessage(), QStringLiteral("Photo mode"));
    auto* until = qobject_cast<WaitUntilDateTimeModule*>(script->at(4));
    QCOMPARE(until->targetDate(), QDate(2026, 12, 24));
    QCOMPARE(until->targetTime(), QTime(7, 30));
    QCOMPARE(qobject_cast<WaitForWeekdayModule*>(script->at(5))->weekday(), 6);
    QCOMPARE(qobject_cast<CustomCameraCommandModule*>(script->at(7))->customCommand(),
             QStringLiteral("/command/shutter?p=1"));
    auto* capture = qobject_cast<CaptureDownloadDeleteModule*>(script->at(8));
    QVERIFY(capture->deleteMedia() && capture->waitForFinish());
    QCOMPARE(capture->captureDuration(), 5);
    QCOMPARE(qobject_cast<GotoStepModule*>(script->at(10))->maxIterations(), 3);
    QCOMPARE(e.editor.presetsSource()->count(), 1);
    QCOMPARE(GlobalSettings::instance()->lastScriptPath(), QFileInfo(fixture("every-step.cjs")).absolutePath());
    GlobalSettings::instance()->update_lastScriptPath(m_dir.path());
}

void TestScriptFiles::commandsForOtherHostsAreRefused_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("refused");
    const int hero4 = CameraModel::GoPro_Hero_5;
    const int hero3 = CameraModel::GoPro_Hero_3;
    QTest::newRow("HERO4 path") << hero4 << "/command/shutter?p=1" << false;
    QTest::newRow("HERO4 path without slash") << hero4 << "command/shutter?p=1" << false;
    QTest::newRow("HERO4 empty") << hero4 << "" << false;
    QTest::newRow("HERO4 user part") << hero4 << "@evil.example/x" << true;
    QTest::newRow("HERO4 longer host") << hero4 << ".evil.example/x" << true;
    QTest::newRow("HERO4 port") << hero4 << ":8081/x" << true;
    QTest::newRow("HERO4 URL") << hero4 << "http://evil.example/x" << true;
    QTest::newRow("HERO4 line break") << hero4 << "/x\r\nHost: evil" << true;
    QTest::newRow("HERO3 path with password") << hero3 << "/bacpac/SH?t={t}&p=%01" << false;
    QTest::newRow("HERO3 without slash") << hero3 << "bacpac/SH?t={t}" << true;
    QTest::newRow("HERO3 password before host") << hero3 << "{t}.evil.example/x" << true;
    QTest::newRow("HERO3 encoded at") << hero3 << "%40evil.example/x" << true;
    QTest::newRow("HERO3 user part") << hero3 << "@evil.example/?t={t}" << true;
    QTest::newRow("HERO3 port") << hero3 << ":8081/bacpac/SH" << true;
    QTest::newRow("HERO3 backslash") << hero3 << "\\\\evil.example/x" << true;
}

void TestScriptFiles::commandsForOtherHostsAreRefused()
{
    QFETCH(int, model);
    QFETCH(QString, command);
    QFETCH(bool, refused);
    FakeCamera camera{CameraModel::ModelId(model)};
    QCOMPARE(!CustomCameraCommandModule::commandProblem(command, &camera).isEmpty(), refused);

    // Typed in by hand: the run refuses it and sends nothing.
    CustomCameraCommandModule step;
    step.setCamera(&camera);
    step.update_customCommand(command);
    QSignalSpy finished(&step, &AbstractScriptItem::processingFinished);
    step.process(nullptr);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), refused);
    QCOMPARE(camera.calls.size(), refused ? 0 : 1);

    // Typed into the form: refused there with the reason, the step keeps its command.
    CustomCameraCommandModule edited;
    edited.setCamera(&camera);
    edited.update_customCommand("/command/shutter?p=0");
    GenericFieldList* form = edited.createFields();
    auto* field = qobject_cast<TextInputField*>(form->at(1));
    QVERIFY(field);
    GenericField* reason = form->at(2);
    QCOMPARE(reason->fieldType(), GenericField::FT_InfoText);
    QVERIFY(!reason->visible());
    field->set_text(command);
    QCOMPARE(edited.customCommand(), refused ? QStringLiteral("/command/shutter?p=0") : command);
    QCOMPARE(reason->visible(), refused);
    QCOMPARE(reason->label(), CustomCameraCommandModule::commandProblem(command, &camera));
    field->set_text("/command/mode?p=1");
    QCOMPARE(edited.customCommand(), QStringLiteral("/command/mode?p=1"));
    QVERIFY(!reason->visible());
}

void TestScriptFiles::otherHostFileKeepsOnlyTheCameraCommand()
{
    Editor e;
    QVERIFY(e.editor.importScript(fixture("other-host.cjs")));
    QCOMPARE(e.messages.size(), 1);
    QCOMPARE(e.messages.first().count("is refused"), 5);
    QStringList commands;
    for (AbstractScriptItem* step : e.editor.script()->items())
        commands << qobject_cast<CustomCameraCommandModule*>(step)->customCommand();
    QCOMPARE(commands, QStringList({"", "", "", "", "", "/command/shutter?p=1"}));
    // The stored value holds no refused command either.
    QVERIFY(!e.editor.loadedPreset()->value().toMap().value("rows").toList().isEmpty());
    QVERIFY(!ScriptFile::toJson(e.editor.loadedPreset()->saveToStorage()).contains("evil"));
}

void TestScriptFiles::badValuesAreLeftOutAndNamed()
{
    Editor e;
    QVERIFY(e.editor.importScript(fixture("bad-values.cjs")));
    QCOMPARE(e.messages.size(), 1);
    const QString message = e.messages.first();
    for (int step = 1; step <= 9; ++step)
        QVERIFY2(message.contains(QRegularExpression(QStringLiteral("Step %1\\b").arg(step))), qPrintable(message));
    QVERIFY2(message.contains("run a program"), qPrintable(message));
    QVERIFY2(!message.contains("Step 10"), qPrintable(message));
    ScriptItemList* script = e.editor.script();
    // Types 8 and 99 are left out; every other step keeps its defaults for what was wrong.
    QCOMPARE(types(script).join(' '), QStringLiteral("5 3 3 9 2 1 4 3"));
    QCOMPARE(qobject_cast<WaitForWeekdayModule*>(script->at(0))->weekday(), 1);
    QCOMPARE(qobject_cast<WaitIntervalModule*>(script->at(1))->interval(), 2000);
    QCOMPARE(qobject_cast<WaitIntervalModule*>(script->at(2))->interval(), 2000);
    auto* capture = qobject_cast<CaptureDownloadDeleteModule*>(script->at(3));
    QCOMPARE(capture->captureDuration(), 0);
    QCOMPARE(capture->deleteMedia(), false);
    QCOMPARE(qobject_cast<ToggleRecordingModule*>(script->at(4))->action(), 0);
    auto* jump = qobject_cast<GotoStepModule*>(script->at(5));
    QCOMPARE(jump->maxIterations(), 0);
    QCOMPARE(jump->targetId(), QStringLiteral("x"));
    QCOMPARE(qobject_cast<WaitIntervalModule*>(script->at(7))->interval(), 1500);
}

void TestScriptFiles::brokenFilesAreRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("imports");
    QTest::newRow("truncated JSON") << fixture("truncated.cjs") << false;
    QTest::newRow("missing") << fixture("no-such-file.cjs") << false;
    QTest::newRow("too large") << QString("large") << false;
    QTest::newRow("JSON array") << fixture("not-an-object.cjs") << true;
    QTest::newRow("folder") << QString("folder") << false;
    QTest::newRow("named pipe") << QString("pipe") << false;
    QTest::newRow("device") << QString("/dev/zero") << false;
}

void TestScriptFiles::brokenFilesAreRefused()
{
    QFETCH(QString, path);
    QFETCH(bool, imports);
    if (path == QLatin1String("large")) {
        path = m_dir.filePath("large.cjs");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"name\": \"");
        file.write(QByteArray(ScriptFile::MaxBytes, 'a'));
        file.write("\"}");
    } else if (path == QLatin1String("folder")) {
        path = m_dir.path();
    } else if (path == QLatin1String("pipe")) {
        // Nothing ever writes to it: opening it to read would wait for ever.
        path = m_dir.filePath("pipe.cjs");
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    Editor e;
    e.editor.createNewScript();
    QCOMPARE(e.editor.importScript(path), imports);
    if (imports) {
        QVERIFY(e.editor.loadedPreset());
        QVERIFY(e.editor.loadedPreset()->label().isEmpty());
        QVERIFY(e.editor.script()->isEmpty());
        return;
    }
    QCOMPARE(e.messages.size(), 1);
    QVERIFY2(e.messages.first().startsWith("Error: Error while loading file."), qPrintable(e.messages.first()));
    QVERIFY(e.editor.presetsSource()->isEmpty());
}

// Export goes through the save dialog, which opens on a free name in the
// script folder; the message names the file, and Import opens where Export
// wrote.
void TestScriptFiles::exportRoundTripsThroughAFile()
{
    QTemporaryDir folder;
    Editor e;
    QVERIFY(e.editor.importScript(fixture("every-step.cjs")));
    GlobalSettings::instance()->update_lastScriptPath(folder.path() + "/Lumivanta");
    e.messages.clear();
    m_picker.suggested.clear();
    e.editor.startExport();
    e.editor.startExport();
    const QString first = folder.filePath("Lumivanta/script_Every step.cjs");
    const QString second = folder.filePath("Lumivanta/script_Every step_0.cjs");
    QCOMPARE(m_picker.suggested, QStringList({first, second}));
    QCOMPARE(e.messages, QStringList({"Success: The script has been saved to " + first + ".",
                                      "Success: The script has been saved to " + second + "."}));
    QFile file(first);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("\"date\": \"2026-12-24\""));
    QVERIFY(text.contains("\"time\": \"07:30:00.000\""));
    QVERIFY(text.contains("\n    \"name\": \"Every step\""));

    const QVariantMap rows = e.editor.script()->saveRows();
    m_picker.openedIn.clear();
    m_picker.toOpen = QStringList{first};
    e.editor.startImport();
    QCOMPARE(m_picker.openedIn, QStringList{folder.filePath("Lumivanta")});
    QCOMPARE(e.editor.presetsSource()->count(), 2);
    QCOMPARE(e.editor.script()->saveRows(), rows);
    GlobalSettings::instance()->update_lastScriptPath(m_dir.path());
}

// A chosen name without the suffix gets it, and the folder chosen is where
// the next export and import open.
void TestScriptFiles::exportFollowsTheChosenFolder()
{
    QTemporaryDir folder;
    Editor e;
    QVERIFY(e.editor.importScript(fixture("every-step.cjs")));
    GlobalSettings::instance()->update_lastScriptPath(m_dir.path());
    struct ChoosingPicker : AcceptingPicker
    {
        QString chosen;
        void pickSaveName(QObject*, const QString&, const QString&, const QString&, Answer answer) override
        {
            answer(chosen);
        }
    } picker;
    picker.chosen = folder.filePath("mine");
    DocumentPickerBackend::select(&picker);
    e.editor.startExport();
    DocumentPickerBackend::select(&m_picker);
    QVERIFY(QFile::exists(folder.filePath("mine.cjs")));
    QCOMPARE(e.messages.last(), "Success: The script has been saved to " + folder.filePath("mine.cjs") + ".");
    QCOMPARE(GlobalSettings::instance()->lastScriptPath(), folder.path());
    GlobalSettings::instance()->update_lastScriptPath(m_dir.path());
}

// Two scripts of one name could not be told apart: the imported one gets a
// name of its own, and the user is told.
void TestScriptFiles::importedNameThatExistsGetsOneOfItsOwn()
{
    Editor e;
    for (int i = 0; i < 3; ++i)
        QVERIFY(e.editor.importScript(fixture("every-step.cjs")));
    QStringList names;
    for (const KeyValueItem* preset : e.editor.presetsSource()->items())
        names << preset->label();
    QCOMPARE(names, QStringList({"Every step", "Every step (2)", "Every step (3)"}));
    QCOMPARE(e.messages.size(), 3);
    QCOMPARE(e.messages.at(2), "Import: The script \"Every step\" has been imported from " + fixture("every-step.cjs")
                                   + " as \"Every step (3)\", as a script of that name exists already.");
    GlobalSettings::instance()->update_lastScriptPath(m_dir.path());
}

void TestScriptFiles::exportReportsAFileThatCannotBeWritten()
{
    Editor e;
    e.editor.createNewScript();
    QVERIFY(e.editor.importScript(fixture("every-step.cjs")));
    // A file where the folder would be: no folder can be made there.
    const QString blocker = m_dir.filePath("a-file");
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    GlobalSettings::instance()->update_lastScriptPath(blocker + "/scripts");
    e.messages.clear();
    e.editor.startExport();
    QCOMPARE(e.messages.size(), 1);
    QVERIFY2(e.messages.first().startsWith("Error: The script could not be saved to " + blocker + "/scripts/"),
             qPrintable(e.messages.first()));
    QString error;
    QVERIFY(!ScriptFile::write(m_dir.filePath("no/such/folder/x.cjs"), {}, &error));
    QVERIFY(!error.isEmpty());
    GlobalSettings::instance()->update_lastScriptPath(m_dir.path());
}

void TestScriptFiles::longNamesAreShortenedForTheFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("300 characters, 200 two-byte") << QString(100, 'a') + QString(200, QChar(0xe9));
    QTest::newRow("four-byte characters") << QString::fromUtf8("\xf0\x9f\x8e\xa5").repeated(100);
    QTest::newRow("a character across the limit") << QString(246, 'b') + QString(10, QChar(0x20ac));
}

void TestScriptFiles::longNamesAreShortenedForTheFileName()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString source = folder.filePath("long.json");
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ScriptFile::toJson({{"name", name}, {"data", QVariantMap{{"rows", QVariantList{}}}}}));
    }
    Editor e;
    QVERIFY(e.editor.importScript(source));
    GlobalSettings::instance()->update_lastScriptPath(folder.path());
    e.editor.startExport();
    e.editor.startExport();
    GlobalSettings::instance()->update_lastScriptPath(m_dir.path());
    QCOMPARE(e.messages.size(), 3);
    QVERIFY2(e.messages.at(1).startsWith("Success"), qPrintable(e.messages.at(1)));
    QVERIFY2(e.messages.last().startsWith("Success"), qPrintable(e.messages.last()));
    QCOMPARE(e.editor.loadedPreset()->label(), name);
    const QStringList written = QDir(folder.path()).entryList({"*.cjs"}, QDir::Files, QDir::Name);
    QCOMPARE(written.size(), 2);
    for (const QString& file : written) {
        const QByteArray bytes = QFile::encodeName(file);
        QVERIFY2(bytes.size() <= 255, bytes.constData());
        // Cut between characters: the name is whole UTF-8 and a start of the script's own.
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
        QVERIFY(!file.contains(QChar::ReplacementCharacter));
        const QString base = file.section('.', 0, 0).remove(QRegularExpression("_0$"));
        QVERIFY2(base.size() > 20 && ("script_" + name).startsWith(base), qPrintable(file));
    }
    // The file holds the whole name; the script of that name is there already.
    QVERIFY(e.editor.importScript(folder.filePath(written.first())));
    QCOMPARE(e.editor.loadedPreset()->label(), name + " (2)");
}

QTEST_GUILESS_MAIN(TestScriptFiles)
#include "tst_scriptfiles.moc"
