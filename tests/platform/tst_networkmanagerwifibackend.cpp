#include "platform/ios/networkmanagerwifibackend.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using JoinOutcome = WifiBackend::JoinOutcome;

namespace {

// The one device and the one access point have fixed paths. Saved and active connections get
// numbered paths under the same root as they are made.
const QString Root = QStringLiteral("/org/freedesktop/NetworkManager");
const QString DevicePath = Root + QStringLiteral("/Devices/1");
const QString AccessPointPath = Root + QStringLiteral("/AccessPoint/1");

// A message handler is a plain function with no user data, so its record has to live outside the
// test object.
QStringList messages;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    messages.append(message);
}

// A nested map arrives still marshalled inside a QDBusArgument and has to be streamed out before
// its sections can be read.
NetworkManagerSettings settingsArgument(const QVariant& value)
{
    NetworkManagerSettings settings;
    value.value<QDBusArgument>() >> settings;
    return settings;
}

} // namespace

// A stand-in NetworkManager on a private bus: one Wifi device, saved
// connections with their secrets, and networks that take one password each.
class FakeNetworkManager : public QDBusVirtualObject
{
public:
    // One attempt to activate a connection. Its state is not stored: state() works it out from
    // these fields at each read, so it moves on with time and needs no timer.
    struct Active {
        QString settingsPath;
        // Settled when the attempt starts, so changing a network's password afterwards does not
        // alter it.
        bool accepted = false;
        bool deactivated = false;
        QElapsedTimer since;
    };

    // Keyed by object path, with the secrets included; they are left out only in the reply to
    // GetSettings.
    QMap<QString, NetworkManagerSettings> saved;
    // Keyed by network name. A network without an entry reads as having an empty password, which
    // matches a connection that carries no secret.
    QHash<QString, QString> passwords;
    QMap<QString, Active> active;
    // In order of arrival, so a test can count the calls or clear the list to look at a single
    // step.
    QStringList calls;
    QList<NetworkManagerSettings> updates;
    bool hasDevice = true;
    // How long an attempt stays undecided. With 0 the first read of its state already gives the
    // result.
    int activationMs = 0;
    // Shared by both kinds of path: after /Settings/1 the next activation is /ActiveConnection/2.
    // init() does not reset it, so a path from an earlier test does not come back.
    int nextId = 1;

    QString save(const NetworkManagerSettings& settings)
    {
        const QString path = Root + QStringLiteral("/Settings/%1").arg(nextId++);
        saved.insert(path, settings);
        return path;
    }

    static QByteArray ssidOf(const NetworkManagerSettings& settings)
    {
        return settings.value("802-11-wireless").value("ssid").toByteArray();
    }

    // Gives a list rather than one path, so that a second connection saved for the same network
    // shows up.
    QList<QString> savedFor(const QString& ssid) const
    {
        QList<QString> paths;
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            if (ssidOf(it.value()) == ssid.toUtf8())
                paths.append(it.key());
        }
        return paths;
    }

    QString introspect(const QString&) const override { return QString(); }

    // Tells calls apart by member name alone and ignores the interface. True means that a reply
    // was sent; false makes Qt answer the caller with an error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        const QList<QVariant> arguments = message.arguments();
        // A property read is noted by the property's name.
        calls.append(member == QLatin1String("Get") ? arguments.value(1).toString() : member);
        QVariantList reply;
        if (member == QLatin1String("Get")) {
            // Get has the interface as its first argument and the property name as its second. The
            // value goes back wrapped in a variant, as the D-Bus properties interface defines it.
            reply.append(QVariant::fromValue(QDBusVariant(property(message.path(), arguments.value(1).toString()))));
        } else if (member == QLatin1String("GetDevices")) {
            QList<QDBusObjectPath> devices;
            if (hasDevice)
                devices.append(QDBusObjectPath(DevicePath));
            reply.append(QVariant::fromValue(devices));
        } else if (member == QLatin1String("ListConnections")) {
            QList<QDBusObjectPath> paths;
            for (const QString& path : saved.keys())
                paths.append(QDBusObjectPath(path));
            reply.append(QVariant::fromValue(paths));
        } else if (member == QLatin1String("GetSettings")) {
            // As NetworkManager does: settings without their secrets.
            NetworkManagerSettings settings = saved.value(message.path());
            for (const char* secret : {"psk", "wep-key0"})
                settings["802-11-wireless-security"].remove(secret);
            // The loop above creates an empty section where there was none, and can empty one that
            // held only secrets. Both are dropped, so an open connection comes back without a
            // security section.
            if (settings.value("802-11-wireless-security").isEmpty())
                settings.remove("802-11-wireless-security");
            reply.append(QVariant::fromValue(settings));
        } else if (member == QLatin1String("Update")) {
            // Replaces the stored settings as a whole. Whatever the caller leaves out is lost, so
            // it has to send back the parts it wants to keep.
            const NetworkManagerSettings settings = settingsArgument(arguments.value(0));
            updates.append(settings);
            saved.insert(message.path(), settings);
        } else if (member == QLatin1String("Delete")) {
            saved.remove(message.path());
        } else if (member == QLatin1String("AddAndActivateConnection")) {
            // Saved first, because activate() looks the settings up by path. The reply names the
            // saved connection, then the active one.
            const QString path = save(settingsArgument(arguments.value(0)));
            reply << QVariant::fromValue(QDBusObjectPath(path)) << QVariant::fromValue(QDBusObjectPath(activate(path)));
        } else if (member == QLatin1String("ActivateConnection")) {
            reply << QVariant::fromValue(QDBusObjectPath(activate(arguments.value(0).value<QDBusObjectPath>().path())));
        } else if (member == QLatin1String("DeactivateConnection")) {
            // The attempt stays in the map and reads as state 4 from now on.
            active[arguments.value(0).value<QDBusObjectPath>().path()].deactivated = true;
        } else {
            return false;
        }
        connection.send(message.createReply(reply));
        return true;
    }

private:
    // The secret is the psk, failing that the WEP key, failing that empty, and it must equal the
    // network's password. If "GP1" takes "secret two" and the saved psk is "secret one", the
    // attempt is entered as not accepted and soon reads as state 4.
    QString activate(const QString& settingsPath)
    {
        const NetworkManagerSettings settings = saved.value(settingsPath);
        const QVariantMap security = settings.value("802-11-wireless-security");
        const QString secret = security.value("psk", security.value("wep-key0")).toString();
        Active connection;
        connection.settingsPath = settingsPath;
        connection.accepted = passwords.value(QString::fromUtf8(ssidOf(settings))) == secret;
        connection.since.start();
        const QString path = Root + QStringLiteral("/ActiveConnection/%1").arg(nextId++);
        active.insert(path, connection);
        return path;
    }

    // Uses NetworkManager's numbers: 1 is activating, 2 activated and 4 deactivated. A
    // deactivation comes before the delay and the delay before the verdict, so an attempt with a
    // wrong password still reads 1 until activationMs has passed.
    uint state(const Active& connection) const
    {
        if (connection.deactivated)
            return 4;
        if (connection.since.elapsed() < activationMs)
            return 1;
        return connection.accepted ? 2 : 4;
    }

    QVariant property(const QString& path, const QString& name) const
    {
        if (name == QLatin1String("DeviceType"))
            return 2u;
        // A path that is not in the map reads as deactivated.
        if (name == QLatin1String("State"))
            return active.contains(path) ? QVariant(state(active.value(path))) : QVariant(4u);
        // The device has an access point only while some attempt is in state 2. The path "/" is
        // how D-Bus says that there is no object.
        const bool joined = std::any_of(active.cbegin(), active.cend(), [this](const Active& a) { return state(a) == 2; });
        if (name == QLatin1String("ActiveAccessPoint"))
            return QVariant::fromValue(QDBusObjectPath(joined ? AccessPointPath : QStringLiteral("/")));
        if (name == QLatin1String("Ssid")) {
            // Older attempts stay in the map, so the first activated one in path order supplies
            // the name, read through the connection it was started from.
            for (const Active& connection : active) {
                if (state(connection) == 2)
                    return ssidOf(saved.value(connection.settingsPath));
            }
        }
        return QVariant();
    }
};

// Joins through NetworkManager's D-Bus interface, against the stand-in on a
// bus of the test's own; the machine's system bus is never touched.
class TestNetworkManagerWifiBackend : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    FakeNetworkManager* m_fake = nullptr;

    static WifiNetworkInfo network(const QString& ssid, const QString& password,
                                   WifiNetworkInfo::WifiSecurityType security = WifiNetworkInfo::WS_WPA)
    {
        WifiNetworkInfo info;
        info.ssid = ssid;
        info.password = password;
        info.securityType = security;
        return info;
    }

    // The outcome starts as Cancelled, so it proves nothing by itself; the count tells whether an
    // answer came at all and whether it came more than once.
    struct Answer {
        int count = 0;
        JoinOutcome outcome = JoinOutcome::Cancelled;
        QString detail;
    };

    // Runs the event loop until the callback comes. If it does not come in time, the outcome is
    // still Cancelled, which none of the callers expects, so their own checks fail.
    Answer join(NetworkManagerWifiBackend& backend, const WifiNetworkInfo& wanted)
    {
        Answer answer;
        backend.join(wanted, [&answer](JoinOutcome outcome, const QString& detail) {
            ++answer.count;
            answer.outcome = outcome;
            answer.detail = detail;
        });
        if (!QTest::qWaitFor([&answer] { return answer.count > 0; }, TestTime::ms(10000)))
            qWarning("The join did not answer");
        return answer;
    }

    QDBusConnection backendBus() { return QDBusConnection::connectToBus(m_address, QStringLiteral("backend")); }

    // A connection as a user might have saved it, with an id and address settings that a join must
    // not touch. It has no security section. The list under dns is there because a nested list
    // must keep its type on the way through D-Bus and back.
    static NetworkManagerSettings cameraProfile(const QString& ssid)
    {
        NetworkManagerSettings profile;
        profile["connection"] = {{"type", "802-11-wireless"}, {"id", ssid + " (mine)"}, {"uuid", "4b1c0e1e-0000-4000-8000-000000000001"}};
        profile["802-11-wireless"] = {{"ssid", ssid.toUtf8()}, {"mode", "infrastructure"}};
        profile["ipv4"] = {{"method", "manual"}, {"dns", QVariant::fromValue(QList<uint> {0x0105050a, 0x0205050a})}};
        return profile;
    }

private slots:
    void initTestCase()
    {
        // Must come before these types are put in a message, since Qt cannot marshal an
        // unregistered type. The list of integers sits inside a variant, where no function
        // signature gives its type.
        qDBusRegisterMetaType<NetworkManagerSettings>();
        qDBusRegisterMetaType<QList<uint>>();
        QVERIFY(m_dir.isValid());
        QFile config(m_dir.filePath("bus.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // The daemon chooses the socket's name inside the folder, so the address has to be read
        // back from it. Without the allow rules it could refuse the claim to the service name or
        // the calls between the two connections.
        config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                    "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/>"
                                    "</policy></busconfig>")
                         .arg(m_dir.path())
                         .toUtf8());
        // Writes out buffered data, so the daemon reads a complete file.
        config.close();
        // Staying in the foreground keeps the daemon a direct child that can be terminated later.
        // It prints its address to standard output, where the test reads it.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon (package dbus) is needed");
        // The address can be read only once the daemon has printed it, so connecting has to wait
        // for this line.
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QDBusConnection server = QDBusConnection::connectToBus(m_address, QStringLiteral("fake-nm"));
        QVERIFY2(server.isConnected(), qPrintable(server.lastError().message()));
        QVERIFY(server.registerService(QStringLiteral("org.freedesktop.NetworkManager")));
        m_fake = new FakeNetworkManager;
        // SubPath sends calls for paths below the root to this one object, so saved and active
        // connections need no objects of their own.
        QVERIFY(server.registerVirtualObject(Root, m_fake, QDBusConnection::SubPath));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("backend"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-nm"));
        delete m_fake;
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    void init()
    {
        m_fake->saved.clear();
        m_fake->passwords.clear();
        m_fake->active.clear();
        m_fake->calls.clear();
        m_fake->updates.clear();
        m_fake->hasDevice = true;
        m_fake->activationMs = 0;
        messages.clear();
        qInstallMessageHandler(recordMessage);
    }

    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        // The passwords handed to the backend all contain the word "secret", so finding it in a
        // message means that a password was logged.
        for (const QString& message : qAsConst(messages))
            QVERIFY2(!message.contains("secret"), qPrintable(message));
    }

    // A camera network is saved once: later joins update its password and
    // activate it, and the other saved networks stay as they were.
    void joinsReuseTheSavedConnection()
    {
        NetworkManagerWifiBackend backend(nullptr, backendBus());
        QVERIFY(backend.isAvailable());
        // A connection for another network, which has to be left alone. The two entries counted at
        // the end are this one and GP1.
        m_fake->save(cameraProfile("Home"));
        m_fake->passwords.insert("GP1", "secret one");

        Answer first = join(backend, network("GP1", "secret one"));
        QCOMPARE(first.outcome, JoinOutcome::Joined);
        QCOMPARE(m_fake->calls.count("AddAndActivateConnection"), 1);
        QCOMPARE(m_fake->savedFor("GP1").size(), 1);
        const QString path = m_fake->savedFor("GP1").constFirst();

        // The camera's password was changed; the user typed the new one.
        m_fake->passwords.insert("GP1", "secret two");
        // The counts below then belong to the second join alone, while the connection saved by the
        // first stays.
        m_fake->calls.clear();
        Answer second = join(backend, network("GP1", "secret two"));
        QCOMPARE(second.outcome, JoinOutcome::Joined);
        QCOMPARE(second.count, 1);
        QVERIFY(!m_fake->calls.contains("AddAndActivateConnection"));
        QCOMPARE(m_fake->calls.count("Update"), 1);
        QCOMPARE(m_fake->calls.count("ActivateConnection"), 1);
        QCOMPARE(m_fake->savedFor("GP1"), QList<QString> {path});
        QCOMPARE(m_fake->saved.value(path).value("802-11-wireless-security").value("psk").toString(), QString("secret two"));
        QCOMPARE(m_fake->saved.size(), 2);
        // Shows that the single update was meant for GP1 and not for the other saved connection.
        QCOMPARE(FakeNetworkManager::ssidOf(m_fake->updates.constFirst()), QByteArray("GP1"));

        QString current;
        backend.requestCurrentSsid([&current](const QString& ssid) { current = ssid; });
        QTRY_COMPARE(current, QString("GP1"));
    }

    // The update keeps what the user set in the saved connection and puts the
    // camera's security and password in it.
    void updateKeepsTheSavedProfile_data()
    {
        QTest::addColumn<QVariantMap>("savedSecurity");
        QTest::addColumn<WifiNetworkInfo>("wanted");
        QTest::addColumn<QVariantMap>("security");

        // The key management matches, so the extra entries survive and only the password is filled
        // in.
        QTest::newRow("same security keeps its choices")
            << QVariantMap {{"key-mgmt", "wpa-psk"}, {"psk-flags", 1u}, {"proto", QStringList {"rsn"}}}
            << network("GP1", "secret new")
            << QVariantMap {{"key-mgmt", "wpa-psk"}, {"psk-flags", 1u}, {"proto", QStringList {"rsn"}}, {"psk", "secret new"}};
        // The key management changes from none to wpa-psk. Merging would leave WEP entries in a
        // WPA section, so the expected section holds nothing of the old one.
        QTest::newRow("other security starts afresh")
            << QVariantMap {{"key-mgmt", "none"}, {"wep-key0", "abcde"}, {"wep-key-type", 1u}}
            << network("GP1", "secret new")
            << QVariantMap {{"key-mgmt", "wpa-psk"}, {"psk", "secret new"}};
        QTest::newRow("open network drops the security")
            << QVariantMap {{"key-mgmt", "wpa-psk"}, {"psk", "old"}} << network("GP1", "secret unused", WifiNetworkInfo::WS_NONE)
            << QVariantMap();
    }

    void updateKeepsTheSavedProfile()
    {
        QFETCH(QVariantMap, savedSecurity);
        QFETCH(WifiNetworkInfo, wanted);
        QFETCH(QVariantMap, security);

        NetworkManagerWifiBackend backend(nullptr, backendBus());
        NetworkManagerSettings profile = cameraProfile("GP1");
        profile["802-11-wireless-security"] = savedSecurity;
        const QString path = m_fake->save(profile);
        m_fake->passwords.insert("GP1", wanted.securityType == WifiNetworkInfo::WS_NONE ? QString() : wanted.password);

        QCOMPARE(join(backend, wanted).outcome, JoinOutcome::Joined);
        QCOMPARE(m_fake->updates.size(), 1);
        const NetworkManagerSettings update = m_fake->updates.constFirst();
        // An update replaces the whole connection, so the sections that have nothing to do with
        // security must be sent back as they were.
        QCOMPARE(update.value("connection"), profile.value("connection"));
        QCOMPARE(update.value("802-11-wireless"), profile.value("802-11-wireless"));
        QCOMPARE(update.value("ipv4").value("method").toString(), QString("manual"));
        // The list inside the section is still marshalled when it gets here, so it is converted
        // and compared separately.
        QCOMPARE(qdbus_cast<QList<uint>>(update.value("ipv4").value("dns")), (QList<uint> {0x0105050a, 0x0205050a}));
        QCOMPARE(update.value("802-11-wireless-security"), security);
        // A missing section and an empty one both read as an empty map. This tells them apart: for
        // an open network the section must be absent.
        QCOMPARE(update.contains("802-11-wireless-security"), !security.isEmpty());
        QCOMPARE(m_fake->saved.keys(), QList<QString> {path});
    }

    // A failed or cancelled join removes only a connection it added itself.
    void anEndedJoinKeepsTheUsersConnection_data()
    {
        QTest::addColumn<bool>("savedBefore");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("savedAfter");

        QTest::newRow("wrong password, added") << false << false << 0;
        QTest::newRow("wrong password, saved") << true << false << 1;
        QTest::newRow("cancelled, added") << false << true << 0;
        QTest::newRow("cancelled, saved") << true << true << 1;
    }

    void anEndedJoinKeepsTheUsersConnection()
    {
        QFETCH(bool, savedBefore);
        QFETCH(bool, cancel);
        QFETCH(int, savedAfter);

        NetworkManagerWifiBackend backend(nullptr, backendBus());
        if (savedBefore)
            m_fake->save(cameraProfile("GP1"));
        // In the cancel rows the typed password is right, so nothing but the cancel can stop the
        // join. In the others the network takes a different one and refuses.
        m_fake->passwords.insert("GP1", cancel ? "secret typed" : "the camera's");
        if (!cancel) {
            Answer answer = join(backend, network("GP1", "secret typed"));
            QCOMPARE(answer.outcome, JoinOutcome::Failed);
            QCOMPARE(answer.detail, QString("the network refused the connection"));
        } else {
            // Far longer than the test runs, so the join is sure to be pending when it is
            // cancelled.
            m_fake->activationMs = 60000;
            int answers = 0;
            backend.join(network("GP1", "secret typed"), [&answers](JoinOutcome, const QString&) { ++answers; });
            // Once the state has been read, an activation exists, so the cancel has something to
            // deactivate.
            QTRY_VERIFY(m_fake->calls.contains("State"));
            backend.cancelJoin();
            QTRY_COMPARE(m_fake->calls.count("DeactivateConnection"), 1);
            // Leaves time for a stray callback; after a cancel the caller must hear nothing more.
            QTest::qWait(300);
            QCOMPARE(answers, 0);
        }
        // The removal may follow the answer, so the count is retried.
        QTRY_COMPARE(m_fake->savedFor("GP1").size(), savedAfter);
        // One connection is in play. If it was added by the join, none is left after one Delete;
        // if it was the user's, one is left and no Delete was sent.
        QCOMPARE(m_fake->calls.count("Delete"), 1 - savedAfter);
    }

    void joinWithoutAWifiDeviceFails()
    {
        NetworkManagerWifiBackend backend(nullptr, backendBus());
        m_fake->hasDevice = false;
        Answer answer = join(backend, network("GP1", "secret"));
        QCOMPARE(answer.outcome, JoinOutcome::Failed);
        QCOMPARE(answer.detail, QString("no Wifi device"));
        // The device is looked for before anything is saved, so a failed join leaves no connection
        // behind.
        QVERIFY(m_fake->saved.isEmpty());
    }
};

// Nothing here draws a window, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestNetworkManagerWifiBackend)
#include "tst_networkmanagerwifibackend.moc"
