/*
 * Checks joining a Wifi network through a manager whose platform side is a scripted fake, and the
 * connection profiles built for NetworkManager. A test sets up the fake's shared world, creates a
 * manager and makes a request, and the result comes back as state changes, a progress object, a
 * message or a callback. Afterwards the world shows which joins really reached the platform.
 * init() and cleanup() install and remove the fake around each test and each data row, so the
 * request counts start from zero.
 */
#include "platform/ios/fakewifibackend.h"
#include "platform/ios/ioswifimanager.h"
#include "platform/ios/networkmanagerwifibackend.h"
#include "qmlmodels/progressobject.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using JoinOutcome = WifiBackend::JoinOutcome;
// Lets the enum be stored in a QVariant, which is how addColumn() and QFETCH carry it.
Q_DECLARE_METATYPE(JoinOutcome)

namespace {

WifiNetworkInfo network(const QString& ssid, const QString& password, WifiNetworkInfo::WifiSecurityType security)
{
    WifiNetworkInfo info;
    info.ssid = ssid;
    info.password = password;
    info.securityType = security;
    return info;
}

// Takes the first argument of each recorded signal. Comparing the whole sequence catches skipped,
// repeated and extra states that a look at the final state would miss.
QList<int> states(const QSignalSpy& spy)
{
    QList<int> list;
    for (const QList<QVariant>& arguments : spy)
        list.append(arguments.at(0).toInt());
    return list;
}

} // namespace

class TestIOSWifiManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void joinEndsAsThePlatformSays_data();
    void joinEndsAsThePlatformSays();
    void userCancelStopsTheJoin();
    void refusesUnknownSecurity();
    void refusesAnEmptyNetworkName();
    void withoutNetworkManagerSaysHowToJoinByHand();
    void tellsTheJoinedNetwork();
    void cannotListNetworks();
    void joinSupportFollowsTheService();
    void buildsNetworkManagerProfiles_data();
    void buildsNetworkManagerProfiles();
};

void TestIOSWifiManager::init()
{
    FakeWifiBackend::install();
}

void TestIOSWifiManager::cleanup()
{
    FakeWifiBackend::uninstall();
}

void TestIOSWifiManager::joinEndsAsThePlatformSays_data()
{
    // An empty message means that no dialog may appear; otherwise exactly one has to, with this
    // text.
    QTest::addColumn<JoinOutcome>("outcome");
    QTest::addColumn<QList<int>>("expectedStates");
    QTest::addColumn<QString>("message");

    QTest::newRow("joined") << JoinOutcome::Joined << QList<int> {WifiManager::NCS_Connecting, WifiManager::NCS_Connected} << "";
    QTest::newRow("failed") << JoinOutcome::Failed << QList<int> {WifiManager::NCS_Connecting, WifiManager::NCS_Error}
                            << "Error while connecting to network 'Cam 1': refused.";
    // A decline shows the same text as a failure, so the final state is what tells the two apart.
    QTest::newRow("declined by the system") << JoinOutcome::Cancelled
                                            << QList<int> {WifiManager::NCS_Connecting, WifiManager::NCS_Canceled}
                                            << "Error while connecting to network 'Cam 1': refused.";
}

void TestIOSWifiManager::joinEndsAsThePlatformSays()
{
    QFETCH(JoinOutcome, outcome);
    QFETCH(QList<int>, expectedStates);
    QFETCH(QString, message);

    // The key has to equal the name joined below. The last value is the detail that turns up again
    // in the warning and in the message.
    FakeWifiBackend::world().scripts.insert("Cam 1", {outcome, 20, "refused"});
    WifiManager* manager = createWifiManager(this);
    QSignalSpy stateSpy(manager, &WifiManager::networkConnectionStateChanged);
    QSignalSpy messages(manager, &WifiManager::showMessageDialog);
    // Becomes null when the progress object is deleted, so the test can watch it go without
    // holding a dangling pointer.
    QPointer<ProgressObject> progress;
    bool finishedBeforeMessage = false;
    connect(manager, &WifiManager::showProgressDialog, this, [&](ProgressObject* info) {
        progress = info;
        // Notes, at the moment the progress finishes, whether the message was still to come. Where
        // there is a message it has to be shown first, so the flag must then be false.
        connect(info, &ProgressObject::finished, this, [&] { finishedBeforeMessage = messages.isEmpty(); });
    });
    // Qt Test fails a test whose announced message never arrives, so the warning is announced just
    // for the row that logs it.
    if (outcome == JoinOutcome::Failed)
        QTest::ignoreMessage(QtWarningMsg, "Wifi error: refused");

    manager->connectToNetwork(network("Cam 1", "secret", WifiNetworkInfo::WS_WPA), true);
    // No event loop has run yet, so the progress object must have been handed over before
    // connectToNetwork() returned.
    QVERIFY(progress);
    QCOMPARE(progress->message(), QString("Connecting to the Wifi network 'Cam 1'. This can take some time..."));
    QTRY_COMPARE(states(stateSpy), expectedStates);
    QCOMPARE(FakeWifiBackend::world().joinRequests.size(), 1);
    QCOMPARE(FakeWifiBackend::world().joinRequests.first().password, QString("secret"));
    // The object may be deleted in a later pass of the event loop than the state change, hence the
    // retry.
    QTRY_VERIFY(!progress);
    if (message.isEmpty()) {
        QVERIFY(messages.isEmpty());
    } else {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().at(0).toString(), QString("Error"));
        QCOMPARE(messages.first().at(1).toString(), message);
        QVERIFY(!finishedBeforeMessage);
    }
    // The manager's parent is the test object, which outlives this function, while the lambdas
    // above refer to local variables. Deleting the manager here keeps a late signal from reaching
    // them.
    delete manager;
}

void TestIOSWifiManager::userCancelStopsTheJoin()
{
    // The scripted join would succeed if left alone, so a Connected state or a current network at
    // the end would mean that the cancel had no effect.
    FakeWifiBackend::world().scripts.insert("Cam", {JoinOutcome::Joined, 150, QString()});
    WifiManager* manager = createWifiManager(this);
    QSignalSpy stateSpy(manager, &WifiManager::networkConnectionStateChanged);
    QSignalSpy cancelSpy(manager, &WifiManager::cancelNetworkConnect);
    QPointer<ProgressObject> progress;
    connect(manager, &WifiManager::showProgressDialog, this, [&](ProgressObject* info) { progress = info; });

    manager->connectToNetwork(network("Cam", "pw", WifiNetworkInfo::WS_WPA), true);
    QVERIFY(progress);
    // Plays the user's part. The three checks that follow run without the event loop, so the
    // signal, the backend's cancel and the new state must all happen inside this emit.
    emit progress->cancel();
    QCOMPARE(cancelSpy.size(), 1);
    QCOMPARE(FakeWifiBackend::world().cancels, 1);
    QCOMPARE(manager->networkConnectionState(), WifiManager::NCS_Canceled);
    QTRY_VERIFY(!progress);
    // Gives a join that was not really stopped the time to finish and add a state.
    QTest::qWait(250);
    QCOMPARE(states(stateSpy), (QList<int> {WifiManager::NCS_Connecting, WifiManager::NCS_Canceled}));
    QVERIFY(FakeWifiBackend::world().currentSsid.isEmpty());
    delete manager;
}

void TestIOSWifiManager::refusesUnknownSecurity()
{
    WifiManager* manager = createWifiManager(this);
    QTest::ignoreMessage(QtWarningMsg, "Invalid Wifi security");
    // The cast makes a security type that the manager must refuse by itself, before a join request
    // reaches the backend.
    manager->connectToNetwork(network("Cam", "pw", WifiNetworkInfo::WifiSecurityType(3)), false);
    QCOMPARE(manager->networkConnectionState(), WifiManager::NCS_Error);
    QVERIFY(FakeWifiBackend::world().joinRequests.isEmpty());
    delete manager;
}

void TestIOSWifiManager::refusesAnEmptyNetworkName()
{
    // A name of two spaces counts as empty, just like a null one.
    for (const QString& name : {QString(), QString("  ")}) {
        WifiManager* manager = createWifiManager(this);
        QSignalSpy progress(manager, &WifiManager::showProgressDialog);
        QSignalSpy messages(manager, &WifiManager::showMessageDialog);
        QSignalSpy stateSpy(manager, &WifiManager::networkConnectionStateChanged);
        manager->connectToNetwork(network(name, "secret", WifiNetworkInfo::WS_WPA), true);
        QCOMPARE(manager->networkConnectionState(), WifiManager::NCS_Error);
        // The refusal must be signalled as well as stored, so that listeners hear of it. It comes
        // before the join starts, so no progress is shown.
        QCOMPARE(states(stateSpy).last(), int(WifiManager::NCS_Error));
        QVERIFY(progress.isEmpty());
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().at(1).toString().contains("No Wifi network name"));
        QVERIFY(FakeWifiBackend::world().joinRequests.isEmpty());
        delete manager;
    }
}

// Where NetworkManager cannot be reached the join is not tried: the message
// names the missing service and the way on by hand, not a missing Wifi device.
void TestIOSWifiManager::withoutNetworkManagerSaysHowToJoinByHand()
{
    FakeWifiBackend::world().available = false;
    WifiManager* manager = createWifiManager(this);
    QSignalSpy messages(manager, &WifiManager::showMessageDialog);
    QPointer<ProgressObject> progress;
    connect(manager, &WifiManager::showProgressDialog, this, [&](ProgressObject* info) { progress = info; });
    manager->connectToNetwork(network("GP24500", "secret", WifiNetworkInfo::WS_WPA), true);
    // Here the error may come after the call has returned, so the state is retried rather than
    // read once.
    QTRY_COMPARE(manager->networkConnectionState(), WifiManager::NCS_Error);
    QTRY_VERIFY(!progress);
    QCOMPARE(messages.size(), 1);
    const QString message = messages.first().at(1).toString();
    QVERIFY2(message.contains("through NetworkManager, which this desktop does not offer"), qPrintable(message));
    QVERIFY2(message.contains("Join 'GP24500' by hand in the desktop's network settings"), qPrintable(message));
    QVERIFY2(message.contains("untick \"Automatic Wifi connection\""), qPrintable(message));
    QVERIFY2(!message.contains("no Wifi device"), qPrintable(message));
    QVERIFY(FakeWifiBackend::world().joinRequests.isEmpty());
    delete manager;
}

void TestIOSWifiManager::tellsTheJoinedNetwork()
{
    // Being in no network is an answer too: the callback still has to come once, with an empty
    // name.
    for (const QString& joined : {QString(), QString("GP12345678")}) {
        FakeWifiBackend::world().currentSsid = joined;
        WifiManager* manager = createWifiManager(this);
        QStringList answers;
        manager->requestCurrentSsid([&](const QString& ssid) { answers.append(ssid); });
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first(), joined);
        delete manager;
    }
}

void TestIOSWifiManager::cannotListNetworks()
{
    WifiManager* manager = createWifiManager(this);
    QVERIFY(!manager->canRefreshNetworks());
    QSignalSpy finished(manager, &WifiManager::wifiRefreshFinished);
    QPointer<ProgressObject> progress;
    connect(manager, &WifiManager::showProgressDialog, this, [&](ProgressObject* info) { progress = info; });
    // Has to be announced before the call that logs it.
    QTest::ignoreMessage(QtWarningMsg, "The list of Wifi networks cannot be refreshed here; choose the camera's network in the desktop's network settings");
    manager->refreshNetworks(true);
    QTRY_VERIFY(!progress);
    // The state stays at Refreshing and no finish is signalled, so a caller cannot wait for
    // wifiRefreshFinished here. canRefreshNetworks() is what tells it beforehand.
    QCOMPARE(manager->networkRefreshState(), WifiManager::NRS_Refreshing);
    QVERIFY(finished.isEmpty());
    delete manager;
}

void TestIOSWifiManager::joinSupportFollowsTheService()
{
    QVERIFY(isWifiJoinSupported());
    // Changed between two calls to show that the answer is worked out afresh and not kept from the
    // first.
    FakeWifiBackend::world().available = false;
    QVERIFY(!isWifiJoinSupported());
}

void TestIOSWifiManager::buildsNetworkManagerProfiles_data()
{
    QTest::addColumn<WifiNetworkInfo>("network");
    // Compared as a whole section, so a surplus entry fails as surely as a missing one.
    QTest::addColumn<QVariantMap>("security");

    QTest::newRow("WPA") << network("GP1", "pass word", WifiNetworkInfo::WS_WPA)
                         << QVariantMap {{"key-mgmt", "wpa-psk"}, {"psk", "pass word"}};
    // The key type follows from the password's length. Five characters make a valid WEP key, so
    // "abcde" gets type 1; the 15 characters of "a longer phrase" fit no key length, so that one
    // is a passphrase, type 2. Both numbers are unsigned, as D-Bus values are strictly typed.
    QTest::newRow("WEP key") << network("GP1", "abcde", WifiNetworkInfo::WS_WEP)
                             << QVariantMap {{"key-mgmt", "none"}, {"auth-alg", "open"}, {"wep-key0", "abcde"}, {"wep-key-type", 1u}};
    QTest::newRow("WEP passphrase") << network("GP1", "a longer phrase", WifiNetworkInfo::WS_WEP)
                                    << QVariantMap {{"key-mgmt", "none"}, {"auth-alg", "open"}, {"wep-key0", "a longer phrase"}, {"wep-key-type", 2u}};
    // A missing section reads as an empty map, which is what the comparison expects for an open
    // network.
    QTest::newRow("open ignores the password") << network("GP1", "unused", WifiNetworkInfo::WS_NONE) << QVariantMap();
}

void TestIOSWifiManager::buildsNetworkManagerProfiles()
{
    QFETCH(WifiNetworkInfo, network);
    QFETCH(QVariantMap, security);

    // A static call that needs neither a bus nor a running service, so the profile can be checked
    // as plain data.
    const NetworkManagerSettings settings = NetworkManagerWifiBackend::connectionSettings(network);
    // An SSID is a string of bytes rather than text, so the name is compared in its UTF-8 form.
    QCOMPARE(settings.value("802-11-wireless").value("ssid").toByteArray(), network.ssid.toUtf8());
    QCOMPARE(settings.value("connection").value("type").toString(), QString("802-11-wireless"));
    QCOMPARE(settings.value("802-11-wireless-security"), security);
    const QString everythingButSecurity = QVariant(settings.value("connection")).toString()
        + settings.value("802-11-wireless").value("ssid").toString();
    QVERIFY(!everythingButSecurity.contains(network.password));
}

QTEST_MAIN(TestIOSWifiManager)
#include "tst_ioswifimanager.moc"
