/*
 * Qt Test suite that drives the application manager through cameras moved by hand, a fake Wifi
 * backend and databases in a temporary directory. Before each test a new directory, database and
 * fake Wifi world are set up; afterwards the camera list is emptied and the database manager
 * destroyed. A test normally builds its own manager on the stack, acts through its methods or by
 * emitting signals of the objects it hands out, and judges by signal counts, the calls a camera
 * recorded and what the database holds. The camera list, database manager, settings and Wifi world
 * are shared by the whole process, so a test that changes one depends on the reset between tests
 * or restores the value itself.
 */
#include "faultydisk.h"
#include "scriptedcamera.h"
#include "testmediaitem.h"

#include "app/addcamerahelper.h"
#include "app/addcamerainstruction.h"
#include "app/appfunctionitemlist.h"
#include "app/appmanager.h"
#include "app/cameracontrolappfunctionitem.h"
#include "app/screenshot.h"
#include "app/screenshotlist.h"
#include "app/selectcameramodelhelper.h"
#include "app/wifipairinstructions.h"
#include "camera/cameralistmodel.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "platform/ios/fakewifibackend.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/textinputfield.h"
#include "settings/globalsettings.h"
#include "storage/databasemanager.h"
#include "texts/translator.h"

#include <QFile>
#include <QAbstractItemModelTester>
#include <QApplicationStateChangeEvent>
#include <QWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The manager is a process singleton in the application; each test makes its
// own through this subclass.
class TestAppManager : public AppManager
{
public:
    // Without a parent the manager belongs to the test's stack frame, so it and its children are
    // gone before cleanup() empties the camera list.
    TestAppManager()
        : AppManager(nullptr)
    {
    }
    using AppManager::connectQueuedCameras;
};

// The index counts only fields of the requested type: for TextInputField and index 1 the first
// text field is compared as 0 and the second as 1, whatever checkboxes or buttons lie between
// them. The result is null when the page has too few such fields, so callers that dereference it
// at once depend on the page's layout.
template <class Field>
Field* fieldOf(AddCameraInstruction* page, int index = 0)
{
    int seen = 0;
    for (GenericField* field : page->fields()->items()) {
        if (auto* typed = qobject_cast<Field*>(field)) {
            if (seen++ == index)
                return typed;
        }
    }
    return nullptr;
}

// The returned object belongs to the caller. Tests delete it straight away, so that only the
// stored record remains and a manager built afterwards has to load the camera from the database.
ScriptedCamera* storedCamera(const QString& name, bool autoConnect)
{
    auto* camera = new ScriptedCamera(name, CameraModel::GoPro_Hero_5, nullptr);
    camera->update_autoConnect(autoConnect);
    DatabaseManager::instance()->saveStorageItem(camera);
    return camera;
}

} // namespace

// Each private slot is one test, and a slot whose name ends in _data feeds rows to the test of the
// same name, which then runs once per row, with init() and cleanup() around each run.
class TestAppManagerRoads : public QObject
{
    Q_OBJECT

private:
    // Replaced in init(), which deletes the previous test's directory with its files. It therefore
    // stays valid through cleanup(), while the database in it is closed.
    std::unique_ptr<QTemporaryDir> m_dir;

    // The static_cast holds only while every listed camera is a ScriptedCamera. Those added by
    // hand are, and those loaded or built by the wizard are because install() registered that
    // class for their models.
    QList<ScriptedCamera*> listedCameras() const
    {
        QList<ScriptedCamera*> result;
        for (AbstractCamera* camera : CameraListModel::instance()->cameras())
            result << static_cast<ScriptedCamera*>(camera);
        return result;
    }

    // A registered, listed camera of a fresh manager.
    ScriptedCamera* addListedCamera(TestAppManager& manager, bool connectToWifi)
    {
        auto* camera = new ScriptedCamera("cam", CameraModel::GoPro_Hero_5, nullptr);
        camera->update_connectToWifi(connectToWifi);
        // The network name is the key under which tests script the fake backend's answer to a
        // join, and the password is compared with the one in the recorded join request. Changing
        // either here means changing those tests too.
        WifiNetworkInfo network;
        network.ssid = "GP-CAM";
        network.password = "secret12";
        camera->update_wifiParameters(network);
        CameraListModel::instance()->addCamera(camera);
        // Registration is a step of its own beside listing: other tests register a camera that is
        // in no list and still expect the manager to store it or to show its messages.
        manager.registerCamera(camera);
        return camera;
    }

    // Runs the wizard up to its first page; returns the run's helper.
    AddCameraHelper* startWizard(TestAppManager& manager, CameraModel::ModelId model, QList<AddCameraInstruction*>* shown)
    {
        // The spy has to exist before addCameraWizard() runs, because the selection helper is only
        // handed out as the signal's argument. If the signal did not come, value() yields an empty
        // variant, the cast gives null and the function returns null.
        QSignalSpy selection(&manager, &AppManager::showCameraModelSelectionView);
        // This connection lasts as long as the manager, so a second run on the same manager
        // appends each page twice. Tests that count pages therefore start the wizard once; the one
        // that restarts it only checks that the list is empty.
        connect(&manager, &AppManager::showAddCameraInstruction, this,
                [shown](AddCameraInstruction* page, AddCameraHelper*) { shown->append(page); });
        manager.addCameraWizard();
        auto* helper = selection.value(0).value(0).value<SelectCameraModelHelper*>();
        if (!helper)
            return nullptr;
        // The number is arbitrary but has to be set before finished is emitted: the wizard test
        // expects the same 41 back in the request to close the selection view.
        helper->set_windowId(41);
        emit helper->finished(model);
        // The run's helper is a child of the manager, which is how tests find it and how they
        // later check that it is gone.
        return manager.findChild<AddCameraHelper*>();
    }

private slots:
    // QSignalSpy stores signal arguments as variants, so the pointer types must be known to the
    // meta-type system before the first spy records them. The drivers and the fake backend are
    // installed once for all tests; only the backend's world is reset per test.
    void initTestCase()
    {
        qRegisterMetaType<AbstractCamera*>();
        qRegisterMetaType<ProgressObject*>();
        qRegisterMetaType<QuestionObject*>();
        qRegisterMetaType<AddCameraInstruction*>();
        qRegisterMetaType<AddCameraHelper*>();
        qRegisterMetaType<SelectCameraModelHelper*>();
        ScriptedCamera::install();
        FakeWifiBackend::install();
    }

    // The directory comes first because the database is created inside it. Assigning a fresh world
    // drops scripted outcomes, delays and recorded join requests, so counts such as one join
    // request start from zero.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        FakeWifiBackend::world() = FakeWifiBackend::World();
    }

    // The camera list and the database manager outlive a test's own manager, so cameras left in
    // them would show up in the next test's counts.
    void cleanup()
    {
        for (AbstractCamera* camera : CameraListModel::instance()->cameras()) {
            CameraListModel::instance()->removeCamera(camera);
        }
        // Objects handed to deleteLater() are destroyed here, while the database manager still
        // exists, instead of at some point during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete DatabaseManager::instance();
    }

    // Three records are stored and none of their objects kept, so the three rows seen right after
    // construction prove that the manager loads its cameras in its constructor, before
    // setInitialized().
    void storedCamerasAreListedAndTheFirstAutoConnectOneConnects()
    {
        delete storedCamera("manual", false);
        delete storedCamera("auto one", true);
        delete storedCamera("auto two", true);

        TestAppManager manager;
        QAbstractItemModelTester tester(manager.cameras());
        QCOMPARE(manager.cameras()->rowCount(), 3);
        QSignalSpy dialogs(&manager, &AbstractManager::showProgressDialog);
        manager.setInitialized();
        // Waiting in the event loop allows the connect to begin after setInitialized() has
        // returned.
        QTRY_COMPARE(dialogs.count(), 1);

        QStringList connected;
        for (ScriptedCamera* camera : listedCameras()) {
            if (camera->calls.contains("connect"))
                connected << camera->name();
        }
        // The third camera asks for auto-connect as well, so this also shows that the manager
        // stops at the first one in the list. That camera stays in the connecting state, as a
        // ScriptedCamera goes no further by itself.
        QCOMPARE(connected, QStringList{ "auto one" });
        // A request of a loaded camera reaches the interface.
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        emit listedCameras().first()->showMessageDialog("t", "m");
        QCOMPARE(messages.count(), 1);
    }

    // Follows the failure report through four phases: a first failure is told, a repeated one is
    // not, a successful save arms the report again, and the next failures bring one more message.
    void aFailedSaveIsToldOnceAndNamesTheCamera()
    {
        // The database opened by init() is closed first and opened again once the disk object
        // exists, so that the disk's mode decides whether later writes succeed.
        delete DatabaseManager::instance();
        FaultyDisk disk;
        const QuietDatabaseFailures quiet;
        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        DatabaseManager* database = DatabaseManager::instance();
        QVERIFY(database->isOpen());
        TestAppManager manager;
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        auto* camera = new ScriptedCamera("Helmet", CameraModel::GoPro_Hero_5, nullptr);
        manager.registerCamera(camera);

        disk.setMode(FaultyDisk::Mode::Full);
        // Finished options make the manager save the registered camera. On the full disk the save
        // fails, the message names the camera, and the storage id stays at -1, the value of a
        // camera without a record.
        emit camera->cameraOptionsFinished(false);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().at(0).toString(), QString("Database error"));
        QVERIFY2(messages.first().at(1).toString().contains("\"Helmet\" could not be stored"),
                 qPrintable(messages.first().at(1).toString()));
        QCOMPARE(camera->storageId(), qint64(-1));
        // The same failing disk is not told again.
        database->saveThumbnail(9, QImage(2, 2, QImage::Format_RGB32), TT_CameraMedia);
        QCOMPARE(messages.size(), 1);

        disk.setMode(FaultyDisk::Mode::Sound);
        emit camera->cameraOptionsFinished(false);
        QVERIFY(camera->storageId() > 0);
        QCOMPARE(messages.size(), 1);
        // The successful save before this has armed the report again. Two thumbnails fail now but
        // only one message follows, so the count goes from 1 to 2 and not to 3. No camera is being
        // saved, hence the general text.
        disk.setMode(FaultyDisk::Mode::Full);
        database->saveThumbnail(9, QImage(2, 2, QImage::Format_RGB32), TT_CameraMedia);
        database->saveThumbnail(10, QImage(2, 2, QImage::Format_RGB32), TT_CameraMedia);
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages.last().at(1).toString().startsWith("Changes could not be saved"));
        disk.setMode(FaultyDisk::Mode::Sound);
        // The database is closed while the disk object it was opened under still exists; that
        // object goes only when the function returns.
        delete DatabaseManager::instance();
    }

    // The failure happens in initDatabase(), before there is a window to show it in. The manager
    // has to keep it and tell it in setInitialized(), which is why the count is 0 before that call
    // and 1 after it.
    void anUnreadableDatabaseIsReportedOnceTheInterfaceIsUp()
    {
        delete DatabaseManager::instance();
        QFile garbage(m_dir->filePath("broken.db"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, '\x5a'));
        garbage.close();
        DatabaseManager::initDatabase(m_dir->path(), "broken.db");
        QVERIFY(!DatabaseManager::instance()->isOpen());

        TestAppManager manager;
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        QCOMPARE(messages.count(), 0);
        manager.setInitialized();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Database error"));
        // The unreadable file keeps its 4096 bytes: a failed open must not replace or truncate
        // what the user had there.
        QCOMPARE(garbage.size(), qint64(4096));
    }

    // What became of an import file is told once the window is up: taken
    // with what it brought, or refused with its reason.
    void anImportIsToldOnceTheInterfaceIsUp_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("told");
        QTest::newRow("taken") << true << "1 camera and 0 presets imported from %1.";
        QTest::newRow("refused") << false << "The file %1 was not imported: it is not a database.";
    }

    // The import file has to lie at its path before initDatabase() runs, since that call takes it
    // in or refuses it. The manager is built afterwards and passes the outcome on in
    // setInitialized().
    void anImportIsToldOnceTheInterfaceIsUp()
    {
        QFETCH(bool, readable);
        QFETCH(QString, told);
        delete DatabaseManager::instance();
        const QString importFile = DatabaseManager::importDatabasePath(m_dir->path());
        if (readable) {
            // This second database manager lives only in this block, so the import file is closed
            // before initDatabase() opens it.
            DatabaseManager imported(importFile);
            ScriptedCamera camera("Helmet", CameraModel::GoPro_Hero_5, nullptr);
            QVERIFY(imported.saveStorageItem(&camera));
        } else {
            QFile file(importFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, '\x5a'));
        }
        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        TestAppManager manager;
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        manager.setInitialized();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Database import"));
        // The placeholder is filled with the import file's full path. Only the beginning is
        // compared, so the message may go on after this sentence.
        QVERIFY2(messages.at(0).at(1).toString().startsWith(told.arg(importFile)),
                 qPrintable(messages.at(0).at(1).toString()));
        // The imported camera must also be in the list, not merely counted in the message; a
        // refused file adds none.
        QCOMPARE(listedCameras().size(), readable ? 1 : 0);
    }

    // The download queue takes its target folder when the manager is built. A later change of the
    // setting leaves the running queue at the old folder, so files of one session do not end up in
    // two places.
    void publishesTheDownloadQueueWithTheExportFolderOfItsStart()
    {
        GlobalSettings* settings = GlobalSettings::instance();
        // The settings object is shared by the process, so the old path is kept here and written
        // back at the end. The inner block destroys the manager before that happens.
        const QString before = settings->lastMediaExportPath();
        settings->update_lastMediaExportPath(m_dir->filePath("exports"));
        {
            TestAppManager manager;
            MediaDownloadManager* queue = manager.property("mediaDownloader").value<MediaDownloadManager*>();
            QVERIFY(queue);
            QCOMPARE(queue, MediaDownloadManager::instance());
            QCOMPARE(queue->parent(), &manager);
            QCOMPARE(queue->targetPath(), m_dir->filePath("exports"));
            settings->update_lastMediaExportPath(m_dir->filePath("later"));
            QCOMPARE(queue->targetPath(), m_dir->filePath("exports"));
        }
        settings->update_lastMediaExportPath(before);
    }

    // Goes through both ends of a connect: reaching the connected state opens the camera page and
    // closes the dialog, while falling back to disconnected shows the camera's error text and
    // opens no page.
    void connectingShowsOneDialogAndEndsWithThePageOrAMessage()
    {
        TestAppManager manager;
        ScriptedCamera* camera = addListedCamera(manager, false);
        QSignalSpy dialogs(&manager, &AbstractManager::showProgressDialog);
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        QSignalSpy pages(&manager, &AppManager::showMainCameraPage);

        manager.connectToCameraWithProgress(camera);
        // The first call has already moved the camera to connecting, so the repeated request must
        // add neither a second dialog nor a second connect.
        manager.connectToCameraWithProgress(camera);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(camera->calls, QStringList{ "connect" });
        // The progress object deletes itself some time after it finished. The guarded pointer
        // turns null then, which the wait further down relies on.
        QPointer<ProgressObject> progress = dialogs.value(0).value(0).value<ProgressObject*>();
        QSignalSpy closed(progress.data(), &ProgressObject::finished);

        camera->moveTo(AbstractCamera::CS_Connected);
        QCOMPARE(pages.count(), 1);
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(!progress);

        // Connecting a connected camera disconnects it first; a failed
        // connect closes its dialog with the camera's reason.
        manager.connectToCameraWithProgress(camera);
        // The disconnect in the middle passes through the disconnected state as well, but it is
        // part of the reconnect and brings no message. Only the drop that follows the second
        // connect counts as a failure, so exactly one message is expected.
        QCOMPARE(camera->calls, (QStringList{ "connect", "disconnect", "connect" }));
        camera->moveTo(AbstractCamera::CS_Disconnected);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.value(0).value(1).toString(), QString("camera unreachable"));
        QCOMPARE(pages.count(), 1);
    }

    void cancelStopsOnlyACameraThatIsStillConnecting()
    {
        TestAppManager manager;
        ScriptedCamera* camera = addListedCamera(manager, false);
        QSignalSpy dialogs(&manager, &AbstractManager::showProgressDialog);
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);

        manager.connectToCameraWithProgress(camera);
        auto* progress = dialogs.value(0).value(0).value<ProgressObject*>();
        // The flag is set before the signal, so it can already be read while the cancel is
        // handled. The camera ends up disconnected just as after a failed connect, yet no error
        // message may appear, since the user asked for it.
        progress->update_isCanceled(true);
        emit progress->cancel();
        QCOMPARE(camera->calls, (QStringList{ "connect", "disconnect" }));
        QCOMPARE(messages.count(), 0);

        // A late cancel of a dialog whose camera got through in the meantime
        // leaves the camera connected.
        camera->calls.clear();
        manager.connectToCameraWithProgress(camera);
        auto* second = dialogs.value(1).value(0).value<ProgressObject*>();
        camera->moveTo(AbstractCamera::CS_Connected);
        // No event loop runs between reaching the connected state and this line, so a progress
        // object waiting for its deferred deletion still exists and can emit.
        emit second->cancel();
        QCOMPARE(camera->calls, QStringList{ "connect" });
        QCOMPARE(camera->connectionState(), AbstractCamera::CS_Connected);
    }

    // With the switch off, connectToCamera() returns and the state has not changed, so no state
    // change will come to end the attempt. The manager has to see this right after the call and
    // answer with one message.
    void aCameraThatDoesNotStartConnectingClosesItsDialog()
    {
        TestAppManager manager;
        ScriptedCamera* camera = addListedCamera(manager, false);
        camera->connectMovesToConnecting = false;
        QSignalSpy dialogs(&manager, &AbstractManager::showProgressDialog);
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        manager.connectToCameraWithProgress(camera);
        QCOMPARE(dialogs.count(), 1);
        QSignalSpy closed(dialogs.value(0).value(0).value<ProgressObject*>(), &ProgressObject::finished);
        QCOMPARE(messages.count(), 1);
    }

    void wifiJoinComesFirstAndASecondRequestStartsNoSecondJoin()
    {
        TestAppManager manager;
        ScriptedCamera* camera = addListedCamera(manager, true);
        // The delay keeps the first join running while the second request arrives. Without it the
        // join might be over by then, and the test would not show that a running join is left
        // alone.
        FakeWifiBackend::world().scripts["GP-CAM"].delayMs = 20;

        manager.connectToCameraWithProgress(camera);
        manager.connectToCameraWithProgress(camera);
        QTRY_COMPARE(camera->calls, QStringList{ "connect" });
        QCOMPARE(FakeWifiBackend::world().joinRequests.size(), 1);
        QCOMPARE(FakeWifiBackend::world().joinRequests.first().password, QString("secret12"));
    }

    // A first failed join only raises the failure count to 1. The second switches auto-connect off
    // and sets the count back to 0, so a user who turns it on again has two attempts once more.
    void twoFailedJoinsSwitchAutoConnectOff()
    {
        TestAppManager manager;
        ScriptedCamera* camera = addListedCamera(manager, true);
        camera->update_autoConnect(true);
        FakeWifiBackend::world().scripts["GP-CAM"].outcome = WifiBackend::JoinOutcome::Failed;

        manager.connectToCameraWithProgress(camera);
        QTRY_COMPARE(camera->wifiConnectionFailureCount(), 1);
        QVERIFY(camera->autoConnect());
        // The join must be over before the next request, because a request made during a running
        // join starts no new one and the second failure would never come.
        QTRY_VERIFY(!camera->property("lvWifiJoinRunning").toBool());
        manager.connectToCameraWithProgress(camera);
        QTRY_VERIFY(!camera->autoConnect());
        QCOMPARE(camera->wifiConnectionFailureCount(), 0);
        // Both joins failed, so the camera itself was never asked to connect.
        QVERIFY(camera->calls.isEmpty());
    }

    void becomingActiveConnectsTheDisconnectedAutoConnectCamera()
    {
        TestAppManager manager;
        ScriptedCamera* busy = addListedCamera(manager, false);
        ScriptedCamera* idle = addListedCamera(manager, false);
        busy->update_autoConnect(true);
        idle->update_autoConnect(true);
        // The connected camera comes first in the list and wants auto-connect too. The manager
        // must pass over it and pick the idle one.
        busy->moveTo(AbstractCamera::CS_Connected);
        QWindow window;
        QWindow other;
        window.show();
        other.show();

        // Focus going from one window to another, or to another program, is
        // no return from the background.
        other.requestActivate();
        window.requestActivate();
        // These events imitate the application losing and regaining focus while both windows stay
        // visible, which must not count as a return from the background.
        for (Qt::ApplicationState state : { Qt::ApplicationInactive, Qt::ApplicationActive }) {
            QApplicationStateChangeEvent focus(state);
            QCoreApplication::sendEvent(qApp, &focus);
        }
        // Nothing is expected here, so there is no condition to wait for; the fixed pause gives an
        // unwanted connect time to show up.
        QTest::qWait(50);
        QVERIFY(idle->calls.isEmpty());

        // One window hidden, the other minimised: the application is gone;
        // restoring one brings it back.
        other.hide();
        window.showMinimized();
        QTest::qWait(50);
        QVERIFY(idle->calls.isEmpty());
        window.showNormal();
        // Restoring one window is enough, although the other is still hidden.
        QTRY_COMPARE(idle->calls, QStringList{ "connect" });
        QVERIFY(busy->calls.isEmpty());
    }

    // The camera is stored and then loaded by the manager, so both the list entry and the record
    // exist and the removal of each can be checked.
    void deletingAskesThenRemovesFromListAndDatabase()
    {
        delete storedCamera("gone", false);
        TestAppManager manager;
        QSignalSpy questions(&manager, &AbstractManager::showQuestionDialog);
        AbstractCamera* camera = CameraListModel::instance()->cameras().value(0);
        QVERIFY(camera);

        manager.deleteCamera(camera);
        auto* question = questions.value(0).value(0).value<QuestionObject*>();
        // The question names the camera it deletes.
        QCOMPARE(question->message(), QStringLiteral("Do you really want to delete the camera?\n\ngone"));
        emit question->finished(QuestionObject::R_Cancel);
        QCOMPARE(CameraListModel::instance()->cameras().size(), 1);

        // The cancelled question is not used again: the second request asks anew, and its question
        // is the spy's second entry.
        manager.deleteCamera(camera);
        emit questions.value(1).value(0).value<QuestionObject*>()->finished(QuestionObject::R_Ok);
        QCOMPARE(CameraListModel::instance()->cameras().size(), 0);
        // This camera is never saved; it only tells loadStorageItems() which kind of item to load.
        // An empty result means the record of the deleted camera is gone.
        ScriptedCamera prototype("p", CameraModel::GoPro_Hero_5, nullptr);
        QCOMPARE(DatabaseManager::instance()->loadStorageItems(&prototype).size(), 0);
    }

    // Walks the long way through the wizard: instructions, Wifi page, manual Wifi page, pairing
    // page and name page, ending with a camera that is listed, stored and connecting.
    void wizardRoadFromModelToConnectedCamera()
    {
        TestAppManager manager;
        QSignalSpy closes(&manager, &AbstractManager::requestCurrentSubViewClose);
        QSignalSpy dialogs(&manager, &AbstractManager::showProgressDialog);
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        QList<AddCameraInstruction*> shown;
        AddCameraHelper* helper = startWizard(manager, CameraModel::GoPro_Hero_4, &shown);
        QVERIFY(helper);
        QCOMPARE(closes.count(), 1);
        QCOMPARE(closes.first().at(0).toInt(), 41);
        QCOMPARE(shown.size(), 1);
        auto* camera = helper->findChild<ScriptedCamera*>();
        QVERIFY(camera);

        // Instructions, then the Wifi page; Next twice on a page opens it once.
        helper->processInstruction(shown.last());
        helper->processInstruction(shown.first());
        QCOMPARE(shown.size(), 2);
        AddCameraInstruction* wifiPage = shown.last();
        // While the automatic join is ticked, the Wifi page has no Next. Clearing the box offers
        // the manual way and switches the camera's own Wifi setting off at the same moment.
        QVERIFY(!wifiPage->hasNext());
        fieldOf<CheckboxField>(wifiPage)->set_checked(false);
        QVERIFY(wifiPage->hasNext());
        QVERIFY(!camera->connectToWifi());

        // Back from the manual page and Next again opens it anew.
        helper->processInstruction(wifiPage);
        AddCameraInstruction* manualPage = shown.last();
        QCOMPARE(manualPage->pageType(), AddCameraInstruction::PT_Swipe);
        // Tells the helper that the page has left the screen. Without it the manual page would
        // still count as open and the next request would be ignored, like the repeated Next on the
        // first page.
        helper->instructionClosed(manualPage);
        helper->processInstruction(wifiPage);
        // The four entries are the instructions, the Wifi page, and the manual page twice: once
        // before Back and once after it.
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.last(), manualPage);

        helper->processInstruction(manualPage);
        AddCameraInstruction* pairingPage = shown.last();
        TextInputField* pin = fieldOf<TextInputField>(pairingPage);
        QVERIFY(pin);
        // This PIN is as long as the accepted one below, so it is the letters and not the length
        // that get it refused. The refusal shows a message and the camera is not asked to pair.
        pin->set_text("12ab");
        emit fieldOf<ButtonField>(pairingPage)->clicked();
        QVERIFY(camera->calls.isEmpty());
        QCOMPARE(messages.count(), 1);
        pin->set_text("4711");
        emit fieldOf<ButtonField>(pairingPage)->clicked();
        QCOMPARE(camera->calls, QStringList{ "pair 1 4711" });
        // The test gives the camera's answer itself by calling the callback the camera kept.
        // Success is what brings up the name page.
        camera->pairingCallback(AppConstants::CR_Success, QString());

        AddCameraInstruction* namePage = shown.last();
        fieldOf<TextInputField>(namePage)->set_text("Helmet");
        // The helper deletes itself after the last page, so from here on it is only followed
        // through a guarded pointer.
        QPointer<AddCameraHelper> guardedHelper = helper;
        emit fieldOf<ButtonField>(namePage)->clicked();
        // The very object the wizard configured goes into the list, not a copy. It was a child of
        // the helper and now has the list as parent; otherwise it would be destroyed together with
        // the helper.
        QCOMPARE(listedCameras(), QList<ScriptedCamera*>{ camera });
        QCOMPARE(camera->name(), QString("Helmet"));
        QCOMPARE(camera->parent(), CameraListModel::instance());
        QVERIFY(camera->calls.contains("connect"));
        // One dialog belongs to the pairing and one to the connect that follows the naming.
        QCOMPARE(dialogs.count(), 2);
        QTRY_VERIFY(!guardedHelper);
        const QList<AbstractDatabaseStorageItemInterface*> stored = DatabaseManager::instance()->loadStorageItems(camera);
        QCOMPARE(stored.size(), 1);
        // The loaded items are new objects that belong to the caller, separate from the listed
        // camera.
        qDeleteAll(stored);
    }

    void wizardBackReturnsToThePreviousPageAndNextOpensItOnce()
    {
        TestAppManager manager;
        QList<AddCameraInstruction*> shown;
        AddCameraHelper* helper = startWizard(manager, CameraModel::GoPro_Hero_4, &shown);
        QVERIFY(helper);
        // The page stack as the main page keeps it: a request pushes a page;
        // Back pops the top one, whose destruction tells the helper.
        QList<AddCameraInstruction*> stack = shown;
        connect(&manager, &AppManager::showAddCameraInstruction, this,
                [&stack](AddCameraInstruction* page, AddCameraHelper*) { stack << page; });
        // Imitates Back: the top page is popped and the helper told, which permits the page to be
        // opened again.
        const auto back = [&stack, helper]() { helper->instructionClosed(stack.takeLast()); };

        // Only direct children are taken, in the order they were created, which is the order of
        // the wizard's pages.
        const QList<AddCameraInstruction*> road = helper->findChildren<AddCameraInstruction*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(road.size(), 5);
        // With the automatic join the Wifi page would lead straight to the pairing page. Clearing
        // the box puts the manual page on the way, so that all five pages are visited.
        fieldOf<CheckboxField>(road.at(1))->set_checked(false);
        QVERIFY(!road.first()->hasPrevious());
        // For each neighbouring pair: Next opens the page, a second Next adds nothing, Back
        // returns, and Next opens it again. Starting from 1 shown page, the first round makes it 2
        // and then 3, the second 4 and then 5, while the stack grows by only one page per round.
        for (int i = 1; i < road.size(); ++i) {
            AddCameraInstruction* previous = road.at(i - 1);
            helper->processInstruction(previous);
            QCOMPARE(stack.last(), road.at(i));
            QVERIFY(road.at(i)->hasPrevious());
            const int pushes = shown.size();
            helper->processInstruction(previous);
            QCOMPARE(shown.size(), pushes);

            back();
            QCOMPARE(stack.last(), previous);
            helper->processInstruction(previous);
            QCOMPARE(shown.size(), pushes + 1);
            QCOMPARE(stack.last(), road.at(i));
        }
        QCOMPARE(stack, road);
    }

    void cancellingASetupUnderWayLeavesNothingBehind()
    {
        TestAppManager manager;
        QList<AddCameraInstruction*> shown;
        AddCameraHelper* helper = startWizard(manager, CameraModel::GoPro_Hero_4, &shown);
        QVERIFY(helper);
        QPointer<ScriptedCamera> camera = helper->findChild<ScriptedCamera*>();
        const QList<AddCameraInstruction*> pages = helper->findChildren<AddCameraInstruction*>(QString(), Qt::FindDirectChildrenOnly);
        // Guarded pointers show whether each page was really destroyed along with the helper.
        QList<QPointer<AddCameraInstruction>> guardedPages;
        for (AddCameraInstruction* page : pages)
            guardedPages << page;

        // A Wifi test and a pairing are still running when the user cancels.
        FakeWifiBackend::world().scripts["GP-CAM"].delayMs = 30;
        fieldOf<TextInputField>(pages.at(1))->set_text("GP-CAM");
        emit fieldOf<ButtonField>(pages.at(1))->clicked();
        fieldOf<TextInputField>(pages.at(3))->set_text("4711");
        emit fieldOf<ButtonField>(pages.at(3))->clicked();
        QVERIFY(camera->pairingCallback);
        // The callback is copied because the camera that holds it is about to be destroyed, and
        // the test wants to call it after that.
        const PairingCallback latePairingAnswer = camera->pairingCallback;
        const int pagesShown = shown.size();

        helper->deleteLater();
        QTRY_VERIFY(!camera);
        // The answer comes when camera and helper are gone. It must not reach for them and must
        // not open the name page, although it reports success.
        latePairingAnswer(AppConstants::CR_Success, QString());
        // The pause of 60 ms is longer than the scripted 30 ms, so the answer of the Wifi join
        // also has time to arrive before the page count is compared.
        QTest::qWait(60);
        QCOMPARE(shown.size(), pagesShown);
        for (const QPointer<AddCameraInstruction>& page : guardedPages)
            QVERIFY(!page);
        QVERIFY(!manager.findChild<AddCameraHelper*>());
        QVERIFY(CameraListModel::instance()->cameras().isEmpty());
        ScriptedCamera prototype("p", CameraModel::GoPro_Hero_4, nullptr);
        QCOMPARE(DatabaseManager::instance()->loadStorageItems(&prototype).size(), 0);
    }

    // The last column is the call the camera should record; an empty text means the PIN was
    // refused and nothing was sent. A HERO4 needs a PIN, so three digits or none are refused,
    // while a HERO5 pairs without one.
    void wizardPinRules_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("sent");
        QTest::newRow("hero4 pin") << int(CameraModel::GoPro_Hero_4) << "123456" << "pair 1 123456";
        QTest::newRow("hero4 too short") << int(CameraModel::GoPro_Hero_4) << "123" << "";
        QTest::newRow("hero4 empty") << int(CameraModel::GoPro_Hero_4) << "" << "";
        QTest::newRow("hero5 without pin") << int(CameraModel::GoPro_Hero_5) << "" << "pair 1 <none>";
    }

    void wizardPinRules()
    {
        QFETCH(int, model);
        QFETCH(QString, pin);
        QFETCH(QString, sent);
        TestAppManager manager;
        QList<AddCameraInstruction*> shown;
        AddCameraHelper* helper = startWizard(manager, CameraModel::ModelId(model), &shown);
        auto* camera = helper->findChild<ScriptedCamera*>();
        const QList<AddCameraInstruction*> pages = helper->findChildren<AddCameraInstruction*>(QString(), Qt::FindDirectChildrenOnly);
        AddCameraInstruction* pairingPage = pages.value(3);
        // The pairing page need not have a PIN field for each model, so the field is filled only
        // where it exists.
        if (TextInputField* field = fieldOf<TextInputField>(pairingPage))
            field->set_text(pin);
        emit fieldOf<ButtonField>(pairingPage)->clicked();
        // Joining an empty list gives an empty text, so the rows with a refused PIN also check
        // that no call was recorded.
        QCOMPARE(camera->calls.join(""), sent);
    }

    // A cancelled pairing says so, a failed one says why, and a camera name
    // of blanks is refused.
    void wizardPairingOutcomesAndTheName()
    {
        TestAppManager manager;
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        QList<AddCameraInstruction*> shown;
        AddCameraHelper* helper = startWizard(manager, CameraModel::GoPro_Hero_4, &shown);
        QVERIFY(helper);
        auto* camera = helper->findChild<ScriptedCamera*>();
        const QList<AddCameraInstruction*> pages = helper->findChildren<AddCameraInstruction*>(QString(), Qt::FindDirectChildrenOnly);
        AddCameraInstruction* pairingPage = pages.value(3);
        fieldOf<TextInputField>(pairingPage)->set_text("123456");

        emit fieldOf<ButtonField>(pairingPage)->clicked();
        // A cancel comes back with the same error code as a failure; only its text tells them
        // apart. It must therefore be shown under a title other than the error title.
        camera->pairingCallback(AppConstants::CR_Error, AbstractCamera::pairingCanceledMessage());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().at(1).toString(), QString("Pairing canceled."));
        QVERIFY(messages.last().at(0).toString() != Translator::instance()->strError());

        emit fieldOf<ButtonField>(pairingPage)->clicked();
        camera->pairingCallback(AppConstants::CR_Error, "Connection timeout.");
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().at(0).toString(), Translator::instance()->strError());
        // An ordinary failure is framed: the general hint about Wifi comes first and the camera's
        // own reason last.
        QVERIFY(messages.last().at(1).toString().startsWith(Translator::instance()->strPairingWifiError()));
        QVERIFY(messages.last().at(1).toString().endsWith("Connection timeout."));

        // A refused PIN is no Wifi problem: the message says so instead.
        emit fieldOf<ButtonField>(pairingPage)->clicked();
        camera->pairingCallback(AppConstants::CR_Error, AbstractCamera::pinRefusedMessage());
        QCOMPARE(messages.count(), 3);
        QCOMPARE(messages.last().at(0).toString(), Translator::instance()->strError());
        QCOMPARE(messages.last().at(1).toString(), "Pairing failed.\n\n" + AbstractCamera::pinRefusedMessage());
        // Takes the PIN message out of the spy, so counting goes on from 2. The two blank names
        // that follow bring one message each, which makes 4.
        messages.removeLast();

        AddCameraInstruction* namePage = pages.value(4);
        QSignalSpy finished(namePage, &AddCameraInstruction::cameraSetupFinished);
        for (const char* blank : {"", "   "}) {
            fieldOf<TextInputField>(namePage)->set_text(blank);
            emit fieldOf<ButtonField>(namePage)->clicked();
        }
        QCOMPARE(messages.count(), 4);
        QCOMPARE(messages.last().at(1).toString(), AbstractCamera::emptyNameText());
        // The refused names must not finish the setup: the camera stays out of the list until a
        // real name is entered.
        QVERIFY(finished.isEmpty());
        QVERIFY(listedCameras().isEmpty());
        fieldOf<TextInputField>(namePage)->set_text("Helmet");
        emit fieldOf<ButtonField>(namePage)->clicked();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(camera->name(), QString("Helmet"));
    }

    // Quitting while files download asks first, naming how many; nothing
    // open, nothing asked. Yes lets the window close.
    void quittingAsksWhileDownloadsAreOpen()
    {
        TestAppManager manager;
        QSignalSpy questions(&manager, &AbstractManager::showQuestionDialog);
        QSignalSpy confirmed(&manager, &AppManager::quitConfirmed);
        // True means that quitting has to wait for an answer, false that the window may close at
        // once.
        QVERIFY(!manager.askBeforeQuit());
        QCOMPARE(questions.count(), 0);
        for (const char* name : { "GOPR0001.MP4", "GOPR0002.MP4", "GOPR0003.MP4" })
            manager.mediaDownloader()->append(
                new MediaDownloadItem(new TestMediaItem(name, MediaItem::MT_Video, 10, QDateTime(), &manager), &manager));
        // Three files are queued and this one is finished, so the question names 2: finished
        // downloads are not counted as open.
        manager.mediaDownloader()->at(2)->update_downloadStatus(MediaDownloadItem::DS_Finished);
        QVERIFY(manager.askBeforeQuit());
        // While the first question is unanswered, another attempt is held back too but brings up
        // no second question.
        QVERIFY(manager.askBeforeQuit());
        QCOMPARE(questions.count(), 1);
        auto* question = questions.at(0).at(0).value<QuestionObject*>();
        QCOMPARE(question->message(), QString("2 files are still being downloaded.\n\nQuitting cancels them. Quit anyway?"));
        emit question->finished(QuestionObject::R_Cancel);
        QCOMPARE(confirmed.count(), 0);
        // After a cancel the question is settled, so the next attempt asks again.
        QVERIFY(manager.askBeforeQuit());
        QCOMPARE(questions.count(), 2);
        emit questions.at(1).at(0).value<QuestionObject*>()->finished(QuestionObject::R_Ok);
        QCOMPARE(confirmed.count(), 1);
        // The queue is emptied while the manager and its children still exist, so no entry is left
        // when they are destroyed.
        manager.mediaDownloader()->clear();
    }

    // What the desktop could not open is shown, with its reason.
    void anAddressThatDidNotOpenIsShown_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("message");
        QTest::newRow("file") << QUrl::fromLocalFile("/media/GOPR0001.JPG")
                              << "/media/GOPR0001.JPG could not be opened.\n\nNo application.";
        QTest::newRow("help page") << QUrl("https://example.invalid/scripteditor")
                                   << "The page https://example.invalid/scripteditor could not be opened.\n\nNo application.";
    }

    void anAddressThatDidNotOpenIsShown()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, message);
        TestAppManager manager;
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        manager.reportUnopened(url, "No application.");
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), Translator::instance()->strError());
        QCOMPARE(messages.at(0).at(1).toString(), message);
    }

    void cancelledOrImpossibleSetupsLeaveNothingBehind()
    {
        TestAppManager manager;
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        QList<AddCameraInstruction*> shown;
        // Choosing no model stands for closing the selection: no helper is created and no page is
        // shown.
        QVERIFY(!startWizard(manager, CameraModel::NoModel, &shown));
        QVERIFY(shown.isEmpty());

        AddCameraHelper* helper = startWizard(manager, CameraModel::GoPro_Hero_5, &shown);
        QPointer<ScriptedCamera> camera = helper->findChild<ScriptedCamera*>();
        // Destroying the helper is how a setup is cancelled. The unlisted camera is its child and
        // goes with it.
        helper->deleteLater();
        QTRY_VERIFY(!camera);
        QVERIFY(CameraListModel::instance()->cameras().isEmpty());

        // A model no driver builds ends with a message.
        shown.clear();
        startWizard(manager, CameraModel::XiaomiYi, &shown);
        QVERIFY(shown.isEmpty());
        // The count covers the whole test, so it also shows that the two cancelled setups before
        // were silent.
        QCOMPARE(messages.count(), 1);
        QTRY_VERIFY(!manager.findChild<AddCameraHelper*>());
    }

    // One switch governs both live preview and media browser, so the list has eight tiles with it
    // and six without. The rows give the tiles in display order, because the test compares the
    // whole list.
    void functionGridTiles_data()
    {
        QTest::addColumn<bool>("capable");
        QTest::addColumn<QList<int>>("types");
        using I = CameraControlAppFunctionItem;
        QTest::newRow("all functions") << true << QList<int>{ I::CT_Control, I::CT_LivePreview, I::CT_MediaBrowser, I::CT_Settings,
                                                              I::CT_Hdr, I::CT_ScriptingTool, I::CT_DownloadManager, I::CT_Options };
        QTest::newRow("no preview, no media") << false << QList<int>{ I::CT_Control, I::CT_Settings, I::CT_Hdr,
                                                                      I::CT_ScriptingTool, I::CT_DownloadManager, I::CT_Options };
    }

    void functionGridTiles()
    {
        QFETCH(bool, capable);
        QFETCH(QList<int>, types);
        TestAppManager manager;
        ScriptedCamera camera("c", CameraModel::GoPro_Hero_5, nullptr);
        camera.update_hasLivePreview(capable);
        camera.update_hasMediaBrowser(capable);
        AppFunctionItemList list;
        QAbstractItemModelTester tester(&list);
        list.set_camera(&camera);
        // With a camera alone the grid stays empty; the tiles appear only once the manager is set
        // as well.
        QCOMPARE(list.rowCount(), 0);
        list.set_appManager(&manager);
        QList<int> actual;
        for (AppFunctionItem* item : list.items()) {
            actual << static_cast<CameraControlAppFunctionItem*>(item)->commandType();
            QVERIFY(!item->name().isEmpty());
            QVERIFY(QFile::exists(item->iconPath()));
        }
        QCOMPARE(actual, types);
    }

    void functionGridTilesNavigate()
    {
        TestAppManager manager;
        ScriptedCamera* camera = addListedCamera(manager, false);
        using I = CameraControlAppFunctionItem;
        QSignalSpy hdr(&manager, &AppManager::showHdrToolPage);
        QSignalSpy scripts(&manager, &AppManager::showScriptingToolPage);
        QSignalSpy downloads(&manager, &AbstractAppManager::showDownloadManager);
        QSignalSpy preview(&manager, &AbstractAppManager::showLivePreview);
        // Each tile is a temporary that is gone after execute(), and the spies are read right
        // after the loop, so the navigation signals have to be emitted during the call itself.
        for (I::CommandType type : { I::CT_Hdr, I::CT_ScriptingTool, I::CT_DownloadManager, I::CT_LivePreview, I::CT_Settings })
            I(type, &manager, camera).execute();
        QCOMPARE(hdr.value(0).value(0).value<AbstractCamera*>(), camera);
        QCOMPARE(scripts.count(), 1);
        QCOMPARE(downloads.count(), 1);
        QCOMPARE(preview.value(0).value(0).value<AbstractCamera*>(), camera);
        // The settings tile opens no page of the manager; it goes to the camera, and it is the
        // only one of the five that leaves a call there.
        QCOMPARE(camera->calls, QStringList{ "settings" });
    }

    void exposureSeriesTileTellsAnOlderCameraAtOnce()
    {
        TestAppManager manager;
        ScriptedCamera camera("old", CameraModel::GoPro_Hero_3, nullptr);
        // The camera is registered but not listed, which is enough for its refusal to reach the
        // interface as a message.
        manager.registerCamera(&camera);
        QSignalSpy hdr(&manager, &AppManager::showHdrToolPage);
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        CameraControlAppFunctionItem(CameraControlAppFunctionItem::CT_Hdr, &manager, &camera).execute();
        QCOMPARE(hdr.count(), 0);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.at(0).at(1).toString().contains("HERO4"));
    }

    // Where the desktop cannot join networks (no NetworkManager, no system
    // bus) the Wifi page starts without the automatic join: its fields rest,
    // Next shows at once and leads to the manual Wifi page.
    void theWifiPageStartsWithTheJoinTheDesktopOffers_data()
    {
        QTest::addColumn<bool>("joinSupported");
        QTest::newRow("NetworkManager reachable") << true;
        QTest::newRow("no NetworkManager") << false;
    }

    void theWifiPageStartsWithTheJoinTheDesktopOffers()
    {
        QFETCH(bool, joinSupported);
        FakeWifiBackend::world().available = joinSupported;
        // Whatever the camera was set to before, the result depends only on what the desktop
        // supports: a camera with the join off gets it switched on where it is available, and one
        // with it on gets it switched off where it is not.
        for (const bool cameraJoinedBefore : {true, false}) {
            ScriptedCamera camera("cam", CameraModel::GoPro_Hero_4, nullptr);
            camera.update_connectToWifi(cameraJoinedBefore);
            // Declared after the camera, so the pages it owns are destroyed before the camera they
            // refer to.
            QObject owner;
            const QList<AddCameraInstruction*> pages = createWifiPairInstructions(&camera, &owner);
            AddCameraInstruction* wifiPage = pages.at(1);
            QCOMPARE(fieldOf<CheckboxField>(wifiPage)->checked(), joinSupported);
            QCOMPARE(camera.connectToWifi(), joinSupported);
            QCOMPARE(wifiPage->hasNext(), !joinSupported);
            QCOMPARE(fieldOf<ButtonField>(wifiPage)->enabled(), joinSupported);
            QCOMPARE(fieldOf<TextInputField>(wifiPage, 1)->enabled(), joinSupported);
            // Next skips the manual page when the automatic join is on, going from page 1 to page
            // 3, and otherwise goes to page 2.
            QCOMPARE(wifiPage->nextInstruction(), joinSupported ? pages.at(3) : pages.at(2));
        }
    }

    // Behind the dots a filled-in password is not seen: while the field
    // holds the camera's default its caption says so, and once the user has
    // typed another it is the plain caption again.
    void theWifiPasswordFieldSaysItHoldsTheDefault_data()
    {
        QTest::addColumn<QString>("filledIn");
        QTest::newRow("HERO4, the default filled in") << "kelpwinds";
        QTest::newRow("HERO5, nothing filled in") << "";
    }

    // The caption depends on the field's present content and not on whether it was edited: typing
    // another password removes the note, and typing the default again brings it back.
    void theWifiPasswordFieldSaysItHoldsTheDefault()
    {
        QFETCH(QString, filledIn);
        ScriptedCamera camera("cam", CameraModel::GoPro_Hero_4, nullptr);
        WifiNetworkInfo network = camera.wifiParameters();
        network.password = filledIn;
        // The parameters have to be set before the pages are created, because the password field
        // is filled from them at that point.
        camera.update_wifiParameters(network);
        QObject owner;
        AddCameraInstruction* wifiPage = createWifiPairInstructions(&camera, &owner).at(1);
        TextInputField* password = fieldOf<TextInputField>(wifiPage, 1);
        QVERIFY(password->isPassword());
        QCOMPARE(password->text(), filledIn);
        const QString plain = Translator::instance()->strWifiPassword();
        if (filledIn.isEmpty()) {
            QCOMPARE(password->label(), plain);
            return;
        }
        QCOMPARE(password->label(), plain + " (the camera's default is filled in; typing replaces it)");
        password->set_text("mine1234");
        QCOMPARE(password->label(), plain);
        password->set_text(filledIn);
        QVERIFY(password->label().contains("default"));
    }

    void wizardPicturesShowTheCamerasOwnModel_data()
    {
        QTest::addColumn<int>("modelId");
        QTest::addColumn<QString>("folder");
        QTest::newRow("HD Hero 2") << int(CameraModel::GoPro_Hero_2) << "hero2";
        QTest::newRow("Hero 3") << int(CameraModel::GoPro_Hero_3) << "hero3";
        QTest::newRow("Hero 4") << int(CameraModel::GoPro_Hero_4) << "hero4";
    }

    // The camera is constructed directly, so the test needs no driver registered for the older
    // models.
    void wizardPicturesShowTheCamerasOwnModel()
    {
        QFETCH(int, modelId);
        QFETCH(QString, folder);
        ScriptedCamera camera("cam", CameraModel::ModelId(modelId), nullptr);
        QObject owner;
        const QList<AddCameraInstruction*> pages = createWifiPairInstructions(&camera, &owner);
        QVERIFY(!pages.isEmpty());
        const QList<Screenshot*> shots = pages.first()->screenshots()->items();
        QCOMPARE(shots.size(), 5);
        for (const Screenshot* shot : shots) {
            QVERIFY2(shot->imageUrl().startsWith("qrc:/images/lumivanta/gopro/" + folder + "/"), qPrintable(shot->imageUrl()));
            // Removing the first three characters turns qrc:/images/... into :/images/..., the
            // form in which QFile finds a compiled-in resource. A picture left out of the
            // resources is thus noticed here.
            QVERIFY2(QFile::exists(shot->imageUrl().mid(3)), qPrintable(shot->imageUrl()));
            QVERIFY(!shot->description().isEmpty());
        }
    }
};

// Supplies main() with an application object, which the window, focus and timer tests need. The
// generated meta-object code is included below it because the Q_OBJECT class is defined in this
// source and not in a header.
QTEST_MAIN(TestAppManagerRoads)
#include "tst_appmanager.moc"
