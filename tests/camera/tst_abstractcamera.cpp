/*
 * Tests what camera drivers share: the factory, storage, the Wifi password, the status poll,
 * pairing, and the option and control forms. TestCamera is registered in place of the real drivers
 * and logs the calls it receives. The model list, camera list, credential store and database are
 * set up once for the whole run, while init and cleanup renew the fake Wifi world and empty the
 * camera list around each test. Forms are driven by setting fields or emitting their signals,
 * after which the camera is read back. Objects removed through deleteLater go away only when
 * DeferredDelete events are sent, so tests that check for deletion send them first.
 */
#include "camera/cameralistmodel.h"
#include "camera/cameramodellist.h"
#include "camera/credentialstore.h"
#include "camera/wifimanager.h"
#include "livepreview/abstractlivestreamdecoder.h"
#include "platform/ios/fakewifibackend.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/textinputfield.h"
#include "formfield.h"
#include "storage/databasemanager.h"
#include "testcamera.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Driver = TestCamera::Driver;
// Lets QVariant carry a Driver, which addColumn and QFETCH need. The macro has to stand at global
// scope, so it precedes the unnamed namespace.
Q_DECLARE_METATYPE(Driver)

namespace {

// Keeps the order of the form, so comparing the result also checks how the rows are arranged.
QStringList labels(const GenericFieldList* fields)
{
    QStringList list;
    for (const GenericField* field : fields->items())
        list.append(field->label());
    return list;
}

// Skips fields that are not buttons, such as the mode selection, which may be enabled without
// being listed.
QStringList enabledButtons(const GenericFieldList* fields)
{
    QStringList list;
    for (GenericField* candidate : fields->items()) {
        if (qobject_cast<ButtonField*>(candidate) && candidate->enabled())
            list.append(candidate->label());
    }
    return list;
}

// Answers reads only when told to, as the Secret Service answers later.
class DeferredCredentialStore : public InMemoryCredentialStore
{
public:
    // Queues the read instead of doing it. The secret is looked up when answer() runs, so a write
    // made in between is seen, including one that wrongly replaces the secret.
    void readSecret(const QString& key, QObject* context, const ReadCallback& callback) override
    {
        // A camera may be deleted while its read is pending; the guard then turns null and the
        // callback is dropped. Key and callback are captured by value, because the references are
        // gone by the time the entry runs.
        QPointer<QObject> guard(context);
        m_pending.append([this, key, guard, callback] {
            if (guard)
                InMemoryCredentialStore::readSecret(key, guard, callback);
        });
    }
    // Delivers the pending reads in the order they were asked for.
    void answer()
    {
        for (const auto& pending : qAsConst(m_pending))
            pending();
        // Without this a second call would deliver the earlier answers again, possibly to a camera
        // whose password has changed since.
        m_pending.clear();
    }

private:
    QList<std::function<void()>> m_pending;
};

} // namespace

// The tests run one after another in one process and share the singletons, so a test that swaps a
// store or a driver has to put the usual one back.
class TestAbstractCamera : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void factoryMakesTheDriverOfEveryModel_data();
    void factoryMakesTheDriverOfEveryModel();
    void registeredDriverClassIsMade();
    void storageRoundTripForEveryModel_data();
    void storageRoundTripForEveryModel();
    void storesDefaults();
    void loadsOnlyWhatIsThere();
    void createFromStorageNeedsAModel();
    void wifiPasswordLivesInTheCredentialStore();
    void lateSecretNeitherLostNorOverwritten();
    void wifiParametersSetterComparesEverything();
    void statusPollIsBounded();
    void failureToleranceIsBounded_data();
    void failureToleranceIsBounded();
    void describesStatesAndTargets();
    void optionsFormRows_data();
    void optionsFormRows();
    void optionsFormFetchesTheCurrentNetwork();
    void optionsFormWifiSwitchEnablesRows();
    void wifiTestReportsThroughTheCamera_data();
    void wifiTestReportsThroughTheCamera();
    void savingOptionsMakesTheNameUnique();
    void cancelingOptionsOfANewCameraDeletesIt();
    void temporaryCameraIsNeverStored();
    void controlsFollowTheCamerasState();
    void controlsOfACameraWithoutCapabilities();
    void modeFieldFollowsTheCameraWithoutSending();
    void closingTheControlsPage();
    void pairingWithProgress();
    void decoderPointerIsGuarded();

private:
    QTemporaryDir m_dir;
    // A member and not a local, because the credential store singleton points to it for the whole
    // run.
    InMemoryCredentialStore m_secrets;
    // Handed to the model and camera lists when they are created. Declared last, it is destroyed
    // first, while the secrets and the database directory still exist.
    QObject m_owner;
};

void TestAbstractCamera::initTestCase()
{
    CameraModelList::instance(&m_owner);
    CameraListModel::instance(&m_owner);
    CredentialStore::setInstance(&m_secrets);
    // From here on createCamera makes TestCamera objects, which the static casts in the tests rely
    // on.
    TestCamera::installAsEveryDriver();
    DatabaseManager::initDatabase(m_dir.path(), "main.db");
    // A failure here makes QtTest skip the remaining tests, so they need not check the database
    // themselves.
    QVERIFY(DatabaseManager::instance() && DatabaseManager::instance()->isOpen());
}

void TestAbstractCamera::init()
{
    FakeWifiBackend::install();
    // Without Wifi the options form has no Wifi rows; a test that wants them switches this on
    // before it fills the form.
    FakeWifiBackend::world().available = false;
}

void TestAbstractCamera::cleanup()
{
    CameraListModel* cameras = CameraListModel::instance();
    for (AbstractCamera* camera : cameras->cameras())
        cameras->removeCamera(camera);
    // Deletes at once what was handed to deleteLater, while the fake Wifi backend is still
    // installed. Otherwise a camera from this test could live on into the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FakeWifiBackend::uninstall();
}

void TestAbstractCamera::factoryMakesTheDriverOfEveryModel_data()
{
    QTest::addColumn<int>("modelId");
    QTest::addColumn<Driver>("driver");
    // Negative numbers, the gaps from 7 to 14, 17 and 19 have no driver and must give no camera.
    // The others map several models to one driver, for example 4, 5, 6, 16 and 18 to GoProHero5.
    const QList<QPair<int, Driver>> table {
        {-1, Driver::None}, {0, Driver::GoProHero3}, {1, Driver::GoProHero3}, {2, Driver::GoProHero4},
        {3, Driver::GoProHero4}, {4, Driver::GoProHero5}, {5, Driver::GoProHero5}, {6, Driver::GoProHero5},
        {7, Driver::None}, {8, Driver::None}, {9, Driver::None}, {10, Driver::None}, {11, Driver::None},
        {12, Driver::None}, {13, Driver::None}, {14, Driver::None}, {15, Driver::GoProHero4}, {16, Driver::GoProHero5},
        {17, Driver::None}, {18, Driver::GoProHero5}, {19, Driver::None}, {-7, Driver::None}};
    for (const auto& row : table)
        QTest::addRow("model %d", row.first) << row.first << row.second;
}

void TestAbstractCamera::factoryMakesTheDriverOfEveryModel()
{
    QFETCH(int, modelId);
    QFETCH(Driver, driver);
    QObject parent;
    AbstractCamera* camera = AbstractCamera::createCamera("Cam", CameraModel::ModelId(modelId), &parent);
    // Compares two yes-or-no answers, so both a missing camera and an unexpected one fail.
    QCOMPARE(camera != nullptr, driver != Driver::None);
    if (!camera)
        return;
    QCOMPARE(static_cast<TestCamera*>(camera)->driver, driver);
    QCOMPARE(camera->parent(), &parent);
    QCOMPARE(camera->name(), QString("Cam"));
    // Compares pointers: the camera refers to the shared entry of the model list and has no copy
    // of its own.
    QCOMPARE(camera->model(), CameraModelList::knownModel(CameraModel::ModelId(modelId)));
    // Two null pointers would have passed the comparison above.
    QVERIFY(camera->model());
    QCOMPARE(int(camera->modelId()), modelId);
}

// A type of its own lets the test tell by dynamic_cast which class the factory built. Its
// constructor takes name, model and parent, the values createCamera is given.
class PlainDriver : public TestCamera
{
public:
    PlainDriver(const QString& name, CameraModel::ModelId modelId, QObject* parent)
        : TestCamera(name, modelId, parent, Driver::None)
    {
    }
};

void TestAbstractCamera::registeredDriverClassIsMade()
{
    // Replaces the TestCamera registration for this one model.
    AbstractCamera::registerDriver<PlainDriver>({CameraModel::GoPro_HeroPlus});
    AbstractCamera* camera = AbstractCamera::createCamera("Cam", CameraModel::GoPro_HeroPlus, nullptr);
    QVERIFY(dynamic_cast<PlainDriver*>(camera));
    QCOMPARE(camera->modelId(), CameraModel::GoPro_HeroPlus);
    delete camera;
    // Registration outlasts the test, so the usual drivers are put back for the tests that follow.
    TestCamera::installAsEveryDriver();
}

void TestAbstractCamera::storageRoundTripForEveryModel_data()
{
    QTest::addColumn<int>("modelId");
    // The same ten numbers for which the factory table names a driver; the others would give a
    // null camera here.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 15, 16, 18})
        QTest::addRow("model %d", id) << id;
}

void TestAbstractCamera::storageRoundTripForEveryModel()
{
    QFETCH(int, modelId);
    auto* camera = static_cast<TestCamera*>(AbstractCamera::createCamera("Garage", CameraModel::ModelId(modelId), nullptr));
    // The values set here differ from those in storesDefaults, so a field that is not stored or
    // not loaded shows up as its default.
    camera->update_autoConnect(true);
    camera->update_connectedTarget(AbstractCamera::CT_ShowLivePreview);
    camera->update_ip("127.0.0.1");
    camera->update_updateInterval(750);
    camera->update_connectToWifi(true);
    camera->update_connectionFailureCountTolerance(4);
    camera->update_wifiParameters(WifiNetworkInfo({{"ssid", "GP24500456"}, {"password", "goprohero"}, {"security", 1}}));
    // 32 bytes, the length of a SHA-256 digest. The repeated byte has no meaning beyond being easy
    // to compare.
    camera->setCertificateDigest(QByteArray(32, '\x5a'));
    DatabaseManager::instance()->saveStorageItem(camera);
    const QVariantMap stored = camera->saveToStorage();
    QCOMPARE(stored.value("modelId").toInt(), modelId);
    // The password is kept in the credential store, so the database entry must not have it.
    QVERIFY(!stored.value("wifipars").toMap().contains("password"));

    // Serves to build the loaded cameras. Its name and model are its own and must not show in
    // them.
    TestCamera prototype("", CameraModel::GoPro_Hero_4, nullptr, Driver::None);
    const QList<AbstractDatabaseStorageItemInterface*> loaded = DatabaseManager::instance()->loadStorageItems(&prototype);
    AbstractIPCamera* back = nullptr;
    for (AbstractDatabaseStorageItemInterface* item : loaded) {
        auto* candidate = static_cast<AbstractIPCamera*>(static_cast<AbstractCamera*>(item->storageObject()));
        // The database is shared by the whole run, so the entry is picked by its id. The caller
        // owns what was loaded and deletes the rest.
        if (item->storageId() == camera->storageId())
            back = candidate;
        else
            delete candidate;
    }
    QVERIFY(back);
    QCOMPARE(static_cast<TestCamera*>(back)->driver, camera->driver);
    QCOMPARE(back->parent(), nullptr);
    // Saving the loaded camera has to give the same map again, which covers the fields without
    // naming them one by one.
    QCOMPARE(back->saveToStorage(), stored);
    // The saved map has no password, so this one can only have come from the credential store.
    QCOMPARE(back->wifiParameters().password, QString("goprohero"));
    QCOMPARE(back->model(), camera->model());
    QCOMPARE(back->modelId(), camera->modelId());
    // Removes the entry and its secret before the objects go, so the next data row starts without
    // leftovers.
    DatabaseManager::instance()->removeStorageItem(camera);
    camera->forgetWifiPassword();
    delete back;
    delete camera;
}

void TestAbstractCamera::storesDefaults()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    const QVariantMap data = camera.saveToStorage();
    QCOMPARE(data.value("name").toString(), QString("Cam"));
    QCOMPARE(data.value("autoConnect"), QVariant(false));
    QCOMPARE(data.value("CT_target"), QVariant(0));
    QCOMPARE(data.value("cameraIp"), QVariant(QString()));
    QCOMPARE(data.value("interval"), QVariant(500));
    QCOMPARE(data.value("wificonnect"), QVariant(false));
    QCOMPARE(data.value("wifipars").toMap(), (QVariantMap {{"ssid", QString()}, {"security", 0}}));
    QCOMPARE(data.value("failcnttol"), QVariant(10));
    // Without a digest the key is left out; an empty value is not stored.
    QVERIFY(!data.contains("certsha256"));
}

void TestAbstractCamera::loadsOnlyWhatIsThere()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    camera.update_autoConnect(true);
    camera.update_connectedTarget(AbstractCamera::CT_ShowSettings);
    camera.update_wifiParameters(WifiNetworkInfo({{"ssid", "GP1"}, {"password", "one"}}));
    // Created after the setup, so it counts only what loading causes.
    QSignalSpy wifiChanged(&camera, &AbstractIPCamera::wifiParametersChanged);
    // A map with just a name changes just the name. Missing keys leave the current values alone;
    // they do not reset them to defaults.
    camera.loadFromStorage({{"name", "Renamed"}});
    QCOMPARE(camera.name(), QString("Renamed"));
    QVERIFY(camera.autoConnect());
    QCOMPARE(camera.connectedTarget(), AbstractCamera::CT_ShowSettings);
    QCOMPARE(camera.wifiParameters().ssid, QString("GP1"));
    QVERIFY(wifiChanged.isEmpty());
}

void TestAbstractCamera::createFromStorageNeedsAModel()
{
    TestCamera prototype("proto", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    // A missing model and a model without a driver both give null, so callers have to expect an
    // entry that cannot be turned into a camera.
    QCOMPARE(prototype.createFromStorage(QVariantMap {{"name", "x"}}), nullptr);
    QCOMPARE(prototype.createFromStorage(QVariantMap {{"modelId", 7}}), nullptr);
    // The stored model decides, not the prototype's: 4 gives a GoProHero5 driver although the
    // prototype is a GoProHero4.
    AbstractDatabaseStorageItemInterface* item = prototype.createFromStorage(QVariantMap {{"modelId", 4}});
    QVERIFY(item);
    auto* camera = static_cast<TestCamera*>(static_cast<AbstractCamera*>(item->storageObject()));
    QCOMPARE(camera->driver, Driver::GoProHero5);
    // No name was stored, and the prototype's "proto" is not taken over.
    QVERIFY(camera->name().isEmpty());
    QCOMPARE(camera->parent(), nullptr);
    delete camera;
}

void TestAbstractCamera::wifiPasswordLivesInTheCredentialStore()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    camera.update_wifiParameters(WifiNetworkInfo({{"ssid", "GP1"}, {"password", "secret"}}));
    const QVariantMap data = camera.saveToStorage();
    QVERIFY(!QVariant(data).toString().contains("secret"));
    QDataStream::Version version = QDataStream::Qt_5_11;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(version);
    stream << data;
    QVERIFY(!bytes.contains("secret") && !bytes.contains(QString("secret").toUtf8()));

    // An entry stored with the password in it keeps it; the store wins where it has one.
    QVariantMap legacy = data;
    legacy["wifipars"] = QVariantMap {{"ssid", "GP2"}, {"password", "old"}, {"security", 0}};
    // The store knows no such id, so the password inside the entry is the only one there is and
    // has to be kept.
    legacy["credentialId"] = "never-stored";
    TestCamera old("Old", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    old.loadFromStorage(legacy);
    QCOMPARE(old.wifiParameters().password, QString("old"));
    TestCamera restored("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    QVariantMap withStalePassword = data;
    // Here the entry still carries its real credential id, and the store holds "secret" under it.
    // That value replaces "stale".
    withStalePassword["wifipars"] = QVariantMap {{"ssid", "GP1"}, {"password", "stale"}, {"security", 0}};
    restored.loadFromStorage(withStalePassword);
    // Can be checked right after loading, because the in-memory store answers a read immediately.
    QCOMPARE(restored.wifiParameters().password, QString("secret"));

    camera.forgetWifiPassword();
    QVERIFY(!m_secrets.contains(camera.credentialId()));
}

void TestAbstractCamera::lateSecretNeitherLostNorOverwritten()
{
    DeferredCredentialStore store;
    // Reads now stay open until answer() is called, which gives the test a moment between loading
    // and the arrival of the password.
    CredentialStore::setInstance(&store);
    const QVariantMap stored {{"modelId", 2}, {"credentialId", "cam-1"}, {"wifipars", QVariantMap {{"ssid", "GP1"}, {"security", 0}}}};
    store.writeSecret("cam-1", "kept");

    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    camera.loadFromStorage(stored);
    // Saved while the password is still unknown. If this wrote the empty password to the store,
    // the read answered next would find that instead of "kept".
    camera.saveToStorage();
    store.answer();
    QCOMPARE(camera.wifiParameters().password, QString("kept"));

    TestCamera edited("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    edited.loadFromStorage(stored);
    // The user types a password before the stored one arrives. The late answer must not replace
    // it.
    edited.update_wifiParameters(WifiNetworkInfo({{"ssid", "GP1"}, {"password", "typed"}}));
    store.answer();
    QCOMPARE(edited.wifiParameters().password, QString("typed"));
    // The deferring store is local and ends with this function, so the singleton has to point to
    // the long-lived one again.
    CredentialStore::setInstance(&m_secrets);
}

void TestAbstractCamera::wifiParametersSetterComparesEverything()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    QSignalSpy changed(&camera, &AbstractIPCamera::wifiParametersChanged);
    QVERIFY(camera.update_wifiParameters(WifiNetworkInfo({{"ssid", "GP1"}, {"password", "a"}})));
    // Only the password differs. A setter that compared just the SSID would drop this change.
    QVERIFY(camera.update_wifiParameters(WifiNetworkInfo({{"ssid", "GP1"}, {"password", "b"}})));
    QCOMPARE(camera.wifiParameters().password, QString("b"));
    QVERIFY(camera.update_wifiParameters(WifiNetworkInfo({{"ssid", "GP1"}, {"password", "b"}, {"security", 2}})));
    // Nothing differs, so the setter returns false and sends no signal; that makes three signals
    // for four calls.
    QVERIFY(!camera.update_wifiParameters(WifiNetworkInfo({{"ssid", "GP1"}, {"password", "b"}, {"security", 2}})));
    QCOMPARE(changed.size(), 3);
}

void TestAbstractCamera::statusPollIsBounded()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    camera.update_updateInterval(0);
    // The effective value is raised to the minimum; a timer with interval 0 would fire on each
    // turn of the event loop and flood the camera with requests.
    QCOMPARE(camera.effectiveUpdateInterval(), AbstractIPCamera::MinUpdateInterval);
    camera.startStatusTimerForTest();
    QTest::qWait(250);
    camera.stopStatusTimerForTest();
    // A range and not an exact number, because a busy machine may delay the timer. Polling without
    // a lower bound would go far beyond three.
    QVERIFY2(camera.polls >= 1 && camera.polls <= 3, qPrintable(QString::number(camera.polls)));
    const int polls = camera.polls;
    QTest::qWait(150);
    // After the stop no further poll may come, not even one that was about to fire.
    QCOMPARE(camera.polls, polls);
    camera.update_updateInterval(-5);
    QCOMPARE(camera.effectiveUpdateInterval(), AbstractIPCamera::MinUpdateInterval);
}

void TestAbstractCamera::failureToleranceIsBounded_data()
{
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("failuresToDisconnect");
    // The tolerated number of failures passes and the next one disconnects: 10 gives 11.
    QTest::newRow("default") << 10 << 11;
    // Values below 1 are raised to 1, so a single lost poll does not end the connection and the
    // second one does.
    QTest::newRow("zero tolerates one") << 0 << 2;
    QTest::newRow("negative tolerates one") << -3 << 2;
    // The upper bound is 1000, hence the disconnect at failure 1001.
    QTest::newRow("huge is capped") << 1000000 << 1001;
}

void TestAbstractCamera::failureToleranceIsBounded()
{
    QFETCH(int, tolerance);
    QFETCH(int, failuresToDisconnect);
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    camera.update_connectionFailureCountTolerance(tolerance);
    // Turns off the debug output of the default category, since the longest row goes through about
    // a thousand failures.
    QLoggingCategory::setFilterRules("default.debug=false");
    camera.registerFailedPoll();
    // A good poll sets the count back to zero. The failure just before would otherwise shift the
    // expected number by one.
    camera.registerGoodPoll();
    QCOMPARE(camera.failedPollCount(), 0);
    int failures = 0;
    bool disconnect = false;
    // The limit lies above the largest expected count of 1001 and ends the loop if the disconnect
    // never comes.
    while (!disconnect && failures < 2000) {
        disconnect = camera.registerFailedPoll();
        ++failures;
    }
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(failures, failuresToDisconnect);
}

void TestAbstractCamera::describesStatesAndTargets()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    QCOMPARE(camera.getConnectionStateString(AbstractCamera::CS_Connected), QString("Connected"));
    QCOMPARE(camera.getConnectionStateString(AbstractCamera::CS_Disconnecting), QString("Disconnecting"));
    // A value that is no known state gives an empty string; the end marker of the targets below is
    // treated the same way.
    QCOMPARE(camera.getConnectionStateString(AbstractCamera::ConnectionState(4)), QString());
    QCOMPARE(camera.getConnectedTargetString(AbstractCamera::CT_ShowMediaBrowser), QString("Show media browser"));
    QCOMPARE(camera.getConnectedTargetString(AbstractCamera::CT_LAST_ENTRY), QString());
}

void TestAbstractCamera::optionsFormRows_data()
{
    QTest::addColumn<bool>("wifi");
    QTest::addColumn<bool>("pairing");
    QTest::addColumn<QStringList>("rows");
    const QStringList base {"Post connect action", "Auto connect on start", "Camera name", "IP", "Update interval",
                            "Connection failure tolerance"};
    // The label "SSID" appears twice because two fields of the form carry it, so looking a field
    // up by that label is ambiguous.
    const QStringList wifiRows {"Auto connect to Wifi", "SSID", "SSID", "Password", "Authentication mode", "Test Wifi connection"};
    QTest::newRow("no Wifi join, no pairing") << false << false << base;
    QTest::newRow("no Wifi join, pairing") << false << true << base + QStringList {"Pair camera"};
    // Fixes the order as well: the pairing row comes after the base rows and before the Wifi
    // block.
    QTest::newRow("Wifi join and pairing") << true << true << base + QStringList {"Pair camera"} + wifiRows;
}

void TestAbstractCamera::optionsFormRows()
{
    QFETCH(bool, wifi);
    QFETCH(bool, pairing);
    QFETCH(QStringList, rows);
    FakeWifiBackend::world().available = wifi;
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    camera.update_requiresPairing(pairing);
    // The end marker is no selectable target. The field has to show no selection, index -1,
    // instead of picking some row.
    camera.update_connectedTarget(AbstractCamera::CT_LAST_ENTRY);
    // 9 matches no row of the authentication field, so the form has to cope with a stored value it
    // does not know.
    camera.update_wifiParameters(WifiNetworkInfo({{"ssid", "GP1"}, {"security", 9}}));
    GenericFieldList fields;
    camera.populateCameraOptions(&fields);
    QCOMPARE(labels(&fields), rows);
    QCOMPARE(fieldLabelled<ComboBoxField>(&fields, "Post connect action")->currentIndex(), -1);
    QCOMPARE(fieldLabelled<ComboBoxField>(&fields, "Post connect action")->rows()->count(), 5);
    if (wifi) {
        auto* security = fieldLabelled<ComboBoxField>(&fields, "Authentication mode");
        // The field shows its first row, yet the camera keeps 9. Filling the form must not change
        // the camera; only a selection by the user may do that, as the next lines show.
        QCOMPARE(security->currentIndex(), 0);
        QCOMPARE(int(camera.wifiParameters().securityType), 9);
        security->set_currentIndex(2);
        QCOMPARE(camera.wifiParameters().securityType, WifiNetworkInfo::WS_NONE);
        // Starts at the switch itself, so it too belongs to the Wifi section.
        for (GenericField* row : fields.items().mid(rows.indexOf("Auto connect to Wifi")))
            QCOMPARE(row->section(), QString("Wifi"));
    }
    // Fields write to the camera as soon as they change, before any save.
    fieldLabelled<TextInputField>(&fields, "Camera name")->set_text("Renamed");
    QCOMPARE(camera.name(), QString("Renamed"));
    // A name of blanks is refused: the camera and the field keep the old one.
    QSignalSpy messages(&camera, &AbstractCamera::showMessageDialog);
    fieldLabelled<TextInputField>(&fields, "Camera name")->set_text("  ");
    QCOMPARE(camera.name(), QString("Renamed"));
    // The field is set back as well, so the form does not show a name the camera does not have.
    QCOMPARE(fieldLabelled<TextInputField>(&fields, "Camera name")->text(), QString("Renamed"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(1).toString(), AbstractCamera::emptyNameText());
    fieldLabelled<ComboBoxField>(&fields, "Post connect action")->set_currentIndex(3);
    QCOMPARE(camera.connectedTarget(), AbstractCamera::CT_ShowMediaBrowser);
    // Gives pending events a turn while the form and the camera still exist.
    QTest::qWait(10);
}

void TestAbstractCamera::optionsFormFetchesTheCurrentNetwork()
{
    FakeWifiBackend::world().available = true;
    FakeWifiBackend::world().currentSsid = "GP99887766";
    TestCamera empty("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    GenericFieldList fields;
    empty.populateCameraOptions(&fields);
    // The current network is reported asynchronously, so the SSID arrives some time after the form
    // was filled.
    QTRY_COMPARE(empty.wifiParameters().ssid, QString("GP99887766"));

    TestCamera named("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    named.update_wifiParameters(WifiNetworkInfo({{"ssid", "GP1"}}));
    GenericFieldList namedFields;
    named.populateCameraOptions(&namedFields);
    // Allows enough time for a fetched name to arrive. It must not replace an SSID the camera
    // already has.
    QTest::qWait(20);
    QCOMPARE(named.wifiParameters().ssid, QString("GP1"));
}

void TestAbstractCamera::optionsFormWifiSwitchEnablesRows()
{
    FakeWifiBackend::world().available = true;
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    camera.update_connectToWifi(true);
    camera.update_wifiParameters(WifiNetworkInfo({{"ssid", "GP1"}}));
    GenericFieldList fields;
    camera.populateCameraOptions(&fields);
    // Begins one row after the switch, which has to stay usable. Of the six Wifi rows, five depend
    // on it.
    const QList<GenericField*> rows = fields.items().mid(labels(&fields).indexOf("Auto connect to Wifi") + 1);
    QCOMPARE(rows.size(), 5);
    fieldLabelled<CheckboxField>(&fields, "Auto connect to Wifi")->set_checked(false);
    // The switch changes the camera's setting too, not just the look of the form.
    QVERIFY(!camera.connectToWifi());
    for (GenericField* row : rows)
        QVERIFY2(!row->enabled(), qPrintable(row->label()));
    fieldLabelled<CheckboxField>(&fields, "Auto connect to Wifi")->set_checked(true);
    for (GenericField* row : rows)
        QVERIFY(row->enabled());
}

void TestAbstractCamera::wifiTestReportsThroughTheCamera_data()
{
    QTest::addColumn<bool>("joins");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("joined") << true << "Success" << "The device is now connected.";
    // The message puts together the SSID and the reason given by the backend.
    QTest::newRow("failed") << false << "Error" << "Error while connecting to network 'GP5': declined.";
}

void TestAbstractCamera::wifiTestReportsThroughTheCamera()
{
    QFETCH(bool, joins);
    QFETCH(QString, title);
    QFETCH(QString, message);
    FakeWifiBackend::world().available = true;
    // Tells the fake backend how joining this network is to end.
    FakeWifiBackend::world().scripts.insert(
        "GP5", {joins ? WifiBackend::JoinOutcome::Joined : WifiBackend::JoinOutcome::Failed, 10, "declined"});
    TestCamera camera("Cam", CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5);
    camera.update_connectToWifi(true);
    camera.update_wifiParameters(WifiNetworkInfo({{"ssid", "GP5"}}));
    GenericFieldList fields;
    camera.populateCameraOptions(&fields);
    // Typed but not saved: the join further down must already use this password.
    fieldLabelled<TextInputField>(&fields, "Password")->set_text("typed");
    QSignalSpy progress(&camera, &AbstractCamera::showProgressDialog);
    QSignalSpy messages(&camera, &AbstractCamera::showMessageDialog);
    // The warning is announced for the failing case alone, because QtTest also fails a test when
    // an announced message does not appear.
    if (!joins)
        QTest::ignoreMessage(QtWarningMsg, "Wifi error: declined");
    emit fieldLabelled<ButtonField>(&fields, "Test Wifi connection")->clicked();
    // The progress dialog is requested during the click itself, while the outcome comes later and
    // has to be awaited.
    QCOMPARE(progress.size(), 1);
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(0).toString(), title);
    QCOMPARE(messages.first().at(1).toString(), message);
    QCOMPARE(FakeWifiBackend::world().joinRequests.last().password, QString("typed"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The manager is created as a child of the camera for this one attempt; none may remain, or
    // repeated tests would pile them up.
    QVERIFY(camera.findChildren<WifiManager*>().isEmpty());
}

void TestAbstractCamera::savingOptionsMakesTheNameUnique()
{
    CameraListModel* cameras = CameraListModel::instance();
    // Takes both "Cam" and the first substitute, so the new camera has to go on to "Cam (2)".
    for (const char* name : {"Cam", "Cam (1)"})
        cameras->addCamera(new TestCamera(name, CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4));
    auto* camera = new TestCamera("Cam", CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5);
    GenericFieldList* fields = nullptr;
    QStringList titles;
    QList<bool> cancelable;
    connect(camera, &AbstractCamera::showFieldEditDialog, this,
            [&](const QString& title, GenericFieldList* list, bool canCancel) {
                titles.append(title);
                cancelable.append(canCancel);
                fields = list;
            });
    camera->addNewCameraUI();
    // The form is handed over during addNewCameraUI, so it is here without waiting.
    QVERIFY(fields);
    QSignalSpy ended(fields, &GenericFieldList::editingFinished);
    // Saving adds the new camera to the list, settles its name and stores it; an id of 0 or more
    // is the sign of a stored entry.
    emit fields->save();
    QCOMPARE(ended.size(), 1);
    QVERIFY(cameras->containsCamera(camera));
    QCOMPARE(camera->name(), QString("Cam (2)"));
    QVERIFY(camera->storageId() >= 0);

    // Its own name is never counted as taken.
    camera->showCameraOptionsUI();
    // The variable now points to the form opened by the second call. If the camera's own entry
    // counted as taken, this save would rename it to "Cam (3)".
    emit fields->save();
    QCOMPARE(camera->name(), QString("Cam (2)"));
    QCOMPARE(titles, (QStringList {"Camera options: Cam", "Camera options: Cam (2)"}));
    // The form for a new camera may be cancelled, which discards the camera; the form for a listed
    // one is shown without that choice.
    QCOMPARE(cancelable, (QList<bool> {true, false}));
    // Takes the entry out of the database that the whole run shares.
    DatabaseManager::instance()->removeStorageItem(camera);
}

void TestAbstractCamera::cancelingOptionsOfANewCameraDeletesIt()
{
    // The guarded pointer turns null on deletion, which lets the test see it without touching
    // freed memory.
    QPointer<TestCamera> camera = new TestCamera("New", CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5);
    GenericFieldList* fields = nullptr;
    // The lambda takes two of the signal's arguments; Qt drops the rest.
    connect(camera, &AbstractCamera::showFieldEditDialog, this, [&](const QString&, GenericFieldList* list) { fields = list; });
    camera->addNewCameraUI();
    emit fields->cancel();
    // The camera is removed through deleteLater, so it still exists until these events are
    // delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!camera);

    auto* listed = new TestCamera("Listed", CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5);
    CameraListModel::instance()->addCamera(listed);
    connect(listed, &AbstractCamera::showFieldEditDialog, this, [&](const QString&, GenericFieldList* list) { fields = list; });
    listed->showCameraOptionsUI();
    // Cancelling deletes a camera that was never listed, but keeps a listed one. It does not store
    // it either: the id stays at -1.
    emit fields->cancel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(CameraListModel::instance()->containsCamera(listed));
    QCOMPARE(listed->storageId(), qint64(-1));
}

void TestAbstractCamera::temporaryCameraIsNeverStored()
{
    TestCamera camera("Temp", CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5);
    camera.update_isTemporaryCamera(true);
    // Announces the expected warning, so it is part of what is checked: the test fails if it does
    // not come.
    QTest::ignoreMessage(QtWarningMsg, "Temporary camera is not saved");
    emit camera.cameraOptionsFinished(false);
    // The camera lives on the stack here, and staying out of the list and the database is what the
    // temporary flag promises.
    QVERIFY(!CameraListModel::instance()->containsCamera(&camera));
    QCOMPARE(camera.storageId(), qint64(-1));
}

void TestAbstractCamera::controlsFollowTheCamerasState()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5);
    // Adds the optional rows: "Tag moment", "Power off", "Live preview" and "Media browser".
    // Without them the form is the one in controlsOfACameraWithoutCapabilities.
    camera.setCapabilities(true);
    GenericFieldList fields;
    camera.populateCameraControls(&fields);
    QCOMPARE(labels(&fields), (QStringList {"", "Record", "Stop", "Tag moment", "Power off", "Power on", "Camera settings",
                                            "Live preview", "Media browser"}));
    // While disconnected, switching the camera on is the one thing that makes sense.
    QCOMPARE(enabledButtons(&fields), QStringList {"Power on"});
    auto* powerOff = fieldLabelled<ButtonField>(&fields, "Power off");
    QCOMPARE(powerOff->iconData().value("color").value<QColor>(), QColor(Qt::red));
    QCOMPARE(fieldLabelled<ButtonField>(&fields, "Power on")->iconData().value("color").value<QColor>(), QColor(Qt::green));

    // The form is filled once and then left alone; from here on the buttons have to follow the
    // camera's state changes by themselves.
    camera.update_connectionState(AbstractCamera::CS_Connected);
    QCOMPARE(enabledButtons(&fields), (QStringList {"Record", "Power off", "Camera settings", "Live preview", "Media browser"}));
    camera.update_recordingState(AbstractCamera::RS_Video);
    // "Tag moment" is available during a video only; the photo state below enables "Stop" without
    // it.
    QCOMPARE(enabledButtons(&fields), (QStringList {"Stop", "Tag moment", "Power off", "Camera settings", "Live preview", "Media browser"}));
    camera.update_recordingState(AbstractCamera::RS_Photo);
    QCOMPARE(enabledButtons(&fields), (QStringList {"Stop", "Power off", "Camera settings", "Live preview", "Media browser"}));
    camera.update_connectionState(AbstractCamera::CS_Disconnecting);
    // On the way to disconnecting nothing may be started any more, not even "Power on".
    QCOMPARE(enabledButtons(&fields), QStringList());

    // Emitting the signal goes past the disabled state of the button. "Stop" is passed on to the
    // camera even now, whereas "Live preview" leaves no call in the log.
    emit fieldLabelled<ButtonField>(&fields, "Stop")->clicked();
    emit fieldLabelled<ButtonField>(&fields, "Live preview")->clicked();
    QCOMPARE(camera.calls, QStringList {"stop"});
}

void TestAbstractCamera::controlsOfACameraWithoutCapabilities()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5);
    camera.update_connectionState(AbstractCamera::CS_Connecting);
    GenericFieldList fields;
    camera.populateCameraControls(&fields);
    QCOMPARE(labels(&fields), (QStringList {"", "Record", "Stop", "Power on", "Camera settings"}));
    // While connecting, the settings can already be opened, but "Power on" is no longer offered as
    // it is when disconnected.
    QCOMPARE(enabledButtons(&fields), QStringList {"Camera settings"});
}

void TestAbstractCamera::modeFieldFollowsTheCameraWithoutSending()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5);
    camera.cameraModes()->append(new KeyValueItem("Video", 0));
    camera.cameraModes()->append(new KeyValueItem("Photo", 1));
    // Set before the form is filled, so the field has to pick up the current mode when it is
    // created and not just on later changes.
    camera.update_currentCameraModeIndex(1);
    GenericFieldList fields;
    camera.populateCameraControls(&fields);
    auto* modes = qobject_cast<ComboBoxField*>(fields.at(0));
    // The same list object, not a copy, so modes the camera adds later appear in the field as
    // well.
    QCOMPARE(modes->rows(), camera.cameraModes());
    QCOMPARE(modes->currentIndex(), 1);
    // The payload gives the row for a mode under the key "<name>, index".
    QCOMPARE(modes->payload().value("Video, index"), QVariant(0));
    QCOMPARE(modes->payload().value("Photo, index"), QVariant(1));
    // A change reported by the camera moves the selection without sending a command. Otherwise the
    // camera would be told to enter the mode it has just reported.
    camera.update_currentCameraModeIndex(0);
    QCOMPARE(modes->currentIndex(), 0);
    QVERIFY(camera.calls.isEmpty());
    // A change made in the field does send the command, exactly once.
    modes->set_currentIndex(1);
    QCOMPARE(camera.calls, QStringList {"mode 1"});
}

void TestAbstractCamera::closingTheControlsPage()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5);
    // Guarded pointers, because closing the page deletes both objects and the test has to notice.
    QPointer<GenericFieldList> fields;
    QPointer<MenuInfoItemList> menu;
    connect(&camera, &AbstractCamera::showFieldEditPage, this,
            [&](const QString& title, GenericFieldList* list, MenuInfoItemList* bottom, MenuInfoItemList* top,
                bool cancelable, bool modal, const QSize& size) {
                // A failed comparison in here leaves just the lambda. The pointers then remain
                // null, and the QVERIFY after showCameraControls stops the test itself.
                QCOMPARE(title, QString("Camera controls: Cam"));
                QCOMPARE(top, nullptr);
                QVERIFY(!cancelable && !modal);
                QCOMPARE(size, QSize(-1, -1));
                fields = list;
                menu = bottom;
            });
    QSignalSpy close(&camera, &AbstractCamera::requestCurrentSubViewClose);
    camera.showCameraControls();
    QVERIFY(fields && menu);
    QCOMPARE(menu->count(), 1);
    QCOMPARE(menu->at(0)->title(), QString("Close"));
    QSignalSpy ended(fields.data(), &GenericFieldList::editingFinished);
    // The window id comes back as the argument of the close request, which tells the receiver
    // which view to close.
    fields->set_windowId(5);
    // One trigger asks for the view to be closed, reports the end of editing and marks form and
    // menu for deletion.
    menu->at(0)->trigger();
    QCOMPARE(close.size(), 1);
    QCOMPARE(close.first().at(0).toInt(), 5);
    QCOMPARE(ended.size(), 1);
    // Both objects survive the trigger that came from the menu itself and are deleted only here,
    // so the running signal does not lose its sender.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!fields && !menu);
}

void TestAbstractCamera::pairingWithProgress()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5);
    QPointer<ProgressObject> shown;
    connect(&camera, &AbstractCamera::showProgressDialog, this, [&](ProgressObject* progress) { shown = progress; });
    // The callback is empty on purpose; pairing has to work when nobody waits for its result.
    camera.pairCamera(PairingCallback(), true, {{"pin", "123456"}});
    QVERIFY(shown);
    // The driver gets the very object that is shown, so the progress it reports reaches the
    // dialog.
    QCOMPARE(shown.data(), camera.pairingProgress.data());
    QCOMPARE(shown->title(), QString("Progress"));
    QCOMPARE(shown->message(), QString("Pairing with camera..."));
    QCOMPARE(camera.calls, QStringList {"pair 1 123456"});
    // Finishing releases the progress object, through deleteLater, so the guarded pointer turns
    // null once the events are sent.
    emit shown->finished();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown);
    camera.pairCamera(PairingCallback(), false, {});
    QCOMPARE(camera.calls.last(), QString("pair 0 <none>"));
    QCOMPARE(camera.pairingProgress.data(), nullptr);
}

// Does nothing when started or stopped, since the test is about the lifetime of the decoder.
class IdleDecoder : public AbstractLiveStreamDecoder
{
public:
    IdleDecoder()
        : AbstractLiveStreamDecoder(nullptr)
    {
    }
    void startDecoding() override {}
    void stopDecoding() override {}
};

void TestAbstractCamera::decoderPointerIsGuarded()
{
    TestCamera camera("Cam", CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5);
    QCOMPARE(camera.liveStreamDecoder(), nullptr);
    auto* decoder = new IdleDecoder;
    camera.setDecoderForTest(decoder);
    QCOMPARE(camera.liveStreamDecoder(), decoder);
    // Setting the decoder does not make the camera its parent, so whoever created it still has to
    // delete it.
    QCOMPARE(decoder->parent(), nullptr);
    delete decoder;
    // The camera keeps a guarded pointer: once the decoder is deleted elsewhere it returns null
    // and not a dangling address.
    QCOMPARE(camera.liveStreamDecoder(), nullptr);
}

// Creates the application object that the event loop, timers and posted deletions depend on. The
// moc output is included afterwards because the Q_OBJECT class is defined in this source.
QTEST_MAIN(TestAbstractCamera)
#include "tst_abstractcamera.moc"
