/*
 * Checks that HDR series and automation scripts survive being saved, closed and loaded again. A
 * helper answers the managers' dialogs at once from values the test sets beforehand, so a menu
 * action has usually finished when trigger() returns. To prove that something was stored, a test
 * closes or quits one manager and builds a second one, which can get its content only from the
 * database and the remembered preset id. Both managers need a camera and an application manager
 * before they are used.
 */
#include "app/abstractappmanager.h"
#include "automation/automationpresets.h"
#include "automation/flowmodules.h"
#include "automation/goprohdritem.h"
#include "automation/hdrmanager.h"
#include "automation/scriptmanager.h"
#include "fakecamera.h"
#include "qmlmodels/listselectionobject.h"
#include "qmlmodels/textinputobject.h"
#include "settings/globalsettings.h"
#include "storage/databasemanager.h"
#include "storage/dbkeyvalueitem.h"

#include <QtTest>

#include <memory>

// Answers the dialogs a controller asks for, as the test tells it to.
struct Dialogs
{
    AbstractAppManager manager;
    QString nextText;
    // Used for name prompts and yes-or-no questions alike, and kept until the test changes it. Set
    // it back to R_Ok after a cancelled step.
    QuestionObject::Result nextResult = QuestionObject::R_Ok;
    QString nextChoice;
    int forms = 0;
    int texts = 0;

    // The handlers answer inside the signal, before the caller continues. They capture this
    // without a context object, which works because the emitting manager is a member and goes away
    // together with the struct.
    Dialogs()
    {
        QObject::connect(&manager, &AbstractManager::showTextInputDialog, [this](TextInputObject* request) {
            ++texts;
            emit request->finished(nextResult, nextText);
        });
        QObject::connect(&manager, &AbstractManager::showQuestionDialog,
                         [this](QuestionObject* request) { emit request->finished(nextResult); });
        // Picks the row by its label. Without a match the answer is a null pointer, and if two
        // rows share the label the last one wins.
        QObject::connect(&manager, &AbstractManager::showListSelectionDialog, [this](ListSelectionObject* request) {
            KeyValueItem* chosen = nullptr;
            for (KeyValueItem* row : request->rows()->items()) {
                if (row->label() == nextChoice)
                    chosen = row;
            }
            emit request->finishedSingle(chosen);
        });
        // Field forms are counted but never answered.
        QObject::connect(&manager, &AbstractManager::showFieldEditDialog, [this] { ++forms; });
    }
};

// Keeps the order of the list, so the comparisons check the order as well as the names.
QStringList presetNames(KeyValueItemList* list)
{
    QStringList names;
    for (KeyValueItem* row : list->items())
        names << row->label();
    return names;
}

class TestAutomationPresets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void seriesPresetsRoundTripThroughTheDatabase();
    void scriptPresetsRoundTripAndAreKeptWhenTheApplicationQuits();
    void deleteAsksFirst();
    void menusAreBuiltOnce();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    FakeCamera m_camera;
};

void TestAutomationPresets::initTestCase()
{
    // Created first, as init() already writes to it. The test object becomes its parent and so
    // deletes it.
    GlobalSettings::instance(this);
}

void TestAutomationPresets::init()
{
    m_dir.reset(new QTemporaryDir);
    DatabaseManager::initDatabase(m_dir->path(), "main.db");
    // The settings object lives through all tests, so a preset id remembered by one test would
    // otherwise be looked up in the next one's new database.
    GlobalSettings::instance()->update_lastHdrPresetId(-1);
    GlobalSettings::instance()->update_lastScriptPresetId(-1);
}

void TestAutomationPresets::cleanup()
{
    // Objects waiting for deletion go first, while the database is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete DatabaseManager::instance();
}

void TestAutomationPresets::seriesPresetsRoundTripThroughTheDatabase()
{
    Dialogs dialogs;
    {
        HdrManager hdr;
        hdr.set_camera(&m_camera);
        hdr.set_appManager(&dialogs.manager);
        QVERIFY(hdr.images()->isEmpty());
        // Add without a preset asks for a name first; cancelling makes nothing.
        dialogs.nextResult = QuestionObject::R_Cancel;
        hdr.topMenus()->at(0)->trigger();
        QVERIFY(!hdr.presetStore()->loaded());
        dialogs.nextResult = QuestionObject::R_Ok;
        dialogs.nextText = "Series A";
        // This one click names the preset, adds its first image and opens one form. The next click
        // finds a preset loaded and only adds the second image.
        hdr.topMenus()->at(0)->trigger();
        QCOMPARE(hdr.loadedPresetName(), QStringLiteral("Series A"));
        QCOMPARE(hdr.images()->count(), 1);
        QCOMPARE(dialogs.forms, 1);
        hdr.topMenus()->at(0)->trigger();
        QCOMPARE(hdr.images()->count(), 2);
        // Marks the second image, so the reload can show that the item's own values and the order
        // were stored, not just the count.
        qobject_cast<GoProHdrItem*>(hdr.images()->at(1))->update_nightMode(true);
        // Save as makes a copy under the new name; nothing is written yet.
        dialogs.nextText = "Series B";
        hdr.topMenus()->at(3)->trigger();
        QCOMPARE(hdr.loadedPresetName(), QStringLiteral("Series B"));
        QCOMPARE(presetNames(hdr.presetsSource()), QStringList({"Series A", "Series B"}));
        // Closing is what writes the loaded preset and remembers its id.
        emit hdr.requestClose();
    }
    const qint64 remembered = GlobalSettings::instance()->lastHdrPresetId();
    QVERIFY(remembered >= 0);

    HdrManager again;
    again.set_camera(&m_camera);
    again.set_appManager(&dialogs.manager);
    // Series A is missing because it was left for the copy without ever being written.
    QCOMPARE(presetNames(again.presetsSource()), QStringList({"Series B"}));
    QCOMPARE(again.loadedPresetName(), QStringLiteral("Series B"));
    QCOMPARE(again.images()->count(), 2);
    QVERIFY(qobject_cast<GoProHdrItem*>(again.images()->at(1))->nightMode());

    // New writes the loaded preset back before it starts the empty one.
    again.images()->deleteEntry(again.images()->at(0));
    dialogs.nextText = "Series C";
    again.createNewPreset();
    // Series C starts with one image of its own, so this count says nothing about Series B yet.
    QCOMPARE(again.images()->count(), 1);
    dialogs.nextChoice = "Series B";
    again.topMenus()->at(2)->trigger();
    QCOMPARE(again.loadedPresetName(), QStringLiteral("Series B"));
    // Series B had two images and lost one before the switch. Finding one after loading it again
    // shows that the deletion was written.
    QCOMPARE(again.images()->count(), 1);
}

void TestAutomationPresets::scriptPresetsRoundTripAndAreKeptWhenTheApplicationQuits()
{
    Dialogs dialogs;
    {
        ScriptManager scripts;
        scripts.set_camera(&m_camera);
        scripts.set_appManager(&dialogs.manager);
        dialogs.nextText = "Morning";
        // A module added with no script loaded asks for the script's name first.
        scripts.addNewModule(0, 3);
        QCOMPARE(scripts.loadedPreset()->label(), QStringLiteral("Morning"));
        QCOMPARE(scripts.script()->count(), 1);
        // The delayed variant adds its module from the event loop, which is why the count is
        // waited for here and not above.
        scripts.addNewModuleDelayed(0, 1);
        QTRY_COMPARE(scripts.script()->count(), 2);
        QCOMPARE(int(scripts.script()->at(0)->itemType()), int(AbstractScriptItem::IT_GotoStep));
        // An unusual value that a default would hardly match, looked for again after the reload.
        qobject_cast<WaitIntervalModule*>(scripts.script()->at(1))->update_interval(1234);
        // Quitting with the page open keeps the script.
        QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    }
    // Nobody asked the page to close, so this id can only have been remembered on quitting or when
    // the manager was destroyed.
    QVERIFY(GlobalSettings::instance()->lastScriptPresetId() >= 0);
    ScriptManager again;
    again.set_camera(&m_camera);
    again.set_appManager(&dialogs.manager);
    QVERIFY(again.loadedPreset());
    QCOMPARE(again.loadedPreset()->label(), QStringLiteral("Morning"));
    QCOMPARE(again.script()->count(), 2);
    QCOMPARE(qobject_cast<WaitIntervalModule*>(again.script()->at(1))->interval(), 1234);
}

void TestAutomationPresets::deleteAsksFirst()
{
    Dialogs dialogs;
    ScriptManager scripts;
    scripts.set_camera(&m_camera);
    scripts.set_appManager(&dialogs.manager);
    // With nothing loaded, Delete and Save as do nothing at all.
    scripts.topMenus()->at(3)->trigger();
    // Without this, a name prompt that was opened and answered would go unnoticed.
    QCOMPARE(dialogs.texts, 0);
    dialogs.nextText = "Kept";
    scripts.createNewScript(0);
    // The preset gets its storage id by being written. It stays loaded after the close, so the
    // test can go on with it.
    emit scripts.requestClose();
    const qint64 id = scripts.loadedPreset()->storageId();
    QVERIFY(id >= 0);

    dialogs.nextResult = QuestionObject::R_Cancel;
    // Index 3 is Delete in the script menu, but Save as in the HDR menu. The refused question must
    // leave the script loaded.
    scripts.topMenus()->at(3)->trigger();
    QVERIFY(scripts.loadedPreset());
    dialogs.nextResult = QuestionObject::R_Ok;
    scripts.topMenus()->at(3)->trigger();
    QVERIFY(!scripts.loadedPreset());
    QVERIFY(scripts.script()->isEmpty());
    // The script is unloaded at once, but its row may leave the list later, so this check waits.
    QTRY_VERIFY(scripts.presetsSource()->isEmpty());

    // The remembered id now names a deleted preset: nothing is loaded.
    ScriptManager again;
    again.set_camera(&m_camera);
    again.set_appManager(&dialogs.manager);
    QVERIFY(!again.loadedPreset());
    QVERIFY(again.presetsSource()->isEmpty());
}

void TestAutomationPresets::menusAreBuiltOnce()
{
    Dialogs dialogs;
    AbstractAppManager other;
    ScriptManager scripts;
    scripts.set_camera(&m_camera);
    scripts.set_appManager(&dialogs.manager);
    // Switching to another manager and back must not add the entries a second time.
    scripts.set_appManager(&other);
    scripts.set_appManager(&dialogs.manager);
    QCOMPARE(scripts.topMenus()->count(), 4);
    QCOMPARE(scripts.bottomMenus()->count(), 4);
    QCOMPARE(scripts.modules()->count(), 10);
    QCOMPARE(scripts.topMenus()->at(1)->subMenus()->count(), 2);

    HdrManager hdr;
    // The setters are called in the opposite order from the scripts above, and the camera is also
    // taken away and given back. The counts must not depend on either.
    hdr.set_appManager(&dialogs.manager);
    hdr.set_camera(&m_camera);
    hdr.set_camera(nullptr);
    hdr.set_camera(&m_camera);
    QCOMPARE(hdr.topMenus()->count(), 5);
    QCOMPARE(hdr.bottomMenus()->count(), 4);
}

QTEST_GUILESS_MAIN(TestAutomationPresets)
#include "tst_automationpresets.moc"
