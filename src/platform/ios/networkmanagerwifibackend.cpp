/*
 * Talks to NetworkManager over D-Bus to read the joined network's name and to join a network. The
 * helpers make blocking calls, so both jobs run on worker threads with their own copy of the bus
 * connection, and a future watcher brings the result back to the backend's thread. A join finds a
 * Wifi device, reuses or adds a profile, activates it, polls its state and finally compares the
 * network name. Each join has its own shared cancel flag, which the worker polls and the answer
 * handler checks before calling back.
 */
#include "platform/ios/networkmanagerwifibackend.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QThread>
#include <QtConcurrent>

namespace {

// The service name is also the name of the manager's own interface, so calls on ManagerPath pass
// it as the interface.
const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
const QString ManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString DeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString WirelessInterface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString AccessPointInterface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString ActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString SettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString SettingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString SettingsConnectionInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
// The first limit holds for each single D-Bus call, the second for the polling of a whole join.
constexpr int CallTimeoutMs = 5000;
constexpr int JoinTimeoutMs = 45000;
// These numbers are defined by NetworkManager's D-Bus interface and must match it.
constexpr uint DeviceTypeWifi = 2;
constexpr uint ActiveStateActivated = 2;
constexpr uint ActiveStateDeactivating = 3;
constexpr uint ActiveStateDeactivated = 4;

// Blocks the calling thread for up to five seconds. A failure or timeout comes back as an error
// message, so callers check the reply's type before reading its arguments.
QDBusMessage call(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, CallTimeoutMs);
}

// Properties.Get wraps the value in a D-Bus variant, which is unwrapped here. A failed read gives
// an invalid QVariant, which converts to 0 or an empty array, so a device that cannot be read
// simply does not count as Wifi.
QVariant readProperty(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& name)
{
    const QDBusMessage reply = call(bus, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                    {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// A value of another type, such as that of a failed read, gives an empty path.
QString objectPath(const QVariant& value)
{
    return value.value<QDBusObjectPath>().path();
}

QList<QString> objectPaths(const QDBusMessage& reply)
{
    QList<QString> list;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return list;
    QList<QDBusObjectPath> paths;
    // An array of object paths arrives still marshalled and has to be streamed out of the
    // QDBusArgument.
    reply.arguments().constFirst().value<QDBusArgument>() >> paths;
    for (const QDBusObjectPath& path : qAsConst(paths))
        list.append(path.path());
    return list;
}

// Asks each device for its type, one blocking call apiece. A failed GetDevices looks the same as a
// machine without Wifi: an empty list.
QList<QString> wifiDevices(const QDBusConnection& bus)
{
    QList<QString> devices;
    const QList<QString> paths = objectPaths(call(bus, ManagerPath, Service, QStringLiteral("GetDevices")));
    for (const QString& path : paths) {
        if (readProperty(bus, path, DeviceInterface, QStringLiteral("DeviceType")).toUInt() == DeviceTypeWifi)
            devices.append(path);
    }
    return devices;
}

// Returns the name of the first Wifi device that has an access point, or an empty string when none
// has.
QString activeSsid(const QDBusConnection& bus)
{
    const QList<QString> devices = wifiDevices(bus);
    for (const QString& device : devices) {
        const QString accessPoint = objectPath(readProperty(bus, device, WirelessInterface, QStringLiteral("ActiveAccessPoint")));
        // D-Bus has no null path; "/" stands for no access point.
        if (accessPoint.isEmpty() || accessPoint == QLatin1String("/"))
            continue;
        const QByteArray ssid = readProperty(bus, accessPoint, AccessPointInterface, QStringLiteral("Ssid")).toByteArray();
        if (!ssid.isEmpty())
            return QString::fromUtf8(ssid);
    }
    return QString();
}

// Returns an empty map when the call fails, which then matches no network. NetworkManager leaves
// secrets out of this reply, so the password is not among the settings.
NetworkManagerSettings savedSettings(const QDBusConnection& bus, const QString& path)
{
    NetworkManagerSettings settings;
    const QDBusMessage reply = call(bus, path, SettingsConnectionInterface, QStringLiteral("GetSettings"));
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        reply.arguments().constFirst().value<QDBusArgument>() >> settings;
    return settings;
}

// The saved client connection for the network, so that joins reuse it
// instead of adding a profile with the password on every join.
QString savedConnection(const QDBusConnection& bus, const QByteArray& ssid, NetworkManagerSettings* settings)
{
    const QList<QString> paths = objectPaths(call(bus, SettingsPath, SettingsInterface, QStringLiteral("ListConnections")));
    for (const QString& path : paths) {
        const NetworkManagerSettings candidate = savedSettings(bus, path);
        const QVariantMap wireless = candidate.value(QStringLiteral("802-11-wireless"));
        // Names are compared as bytes, the form in which NetworkManager keeps them. VPN, cable and
        // other profiles drop out by their type.
        if (candidate.value(QStringLiteral("connection")).value(QStringLiteral("type")).toString() != QLatin1String("802-11-wireless")
            || wireless.value(QStringLiteral("ssid")).toByteArray() != ssid)
            continue;
        // A hotspot of this machine's own with the camera's name is no way onto the camera.
        const QString mode = wireless.value(QStringLiteral("mode")).toString();
        // A profile without a mode passes, as infrastructure is the default.
        if (mode == QLatin1String("ap") || mode == QLatin1String("adhoc"))
            continue;
        *settings = candidate;
        // The first match wins. The caller's settings are written only here, so they stay
        // untouched when the returned path is empty.
        return path;
    }
    return QString();
}

// The reply is ignored: callers are already giving up on the join and have nothing else to try.
void deactivate(const QDBusConnection& bus, const QString& activePath)
{
    call(bus, ManagerPath, Service, QStringLiteral("DeactivateConnection"), {QVariant::fromValue(QDBusObjectPath(activePath))});
}

// Judged by length alone: a password of 10 characters counts as a key, one of 12 as a passphrase.
bool isWepKey(const QString& key)
{
    const int length = key.size();
    return length == 5 || length == 13 || length == 10 || length == 26;
}

} // namespace

NetworkManagerWifiBackend::NetworkManagerWifiBackend(QObject* parent, const QDBusConnection& bus)
    : WifiBackend(parent)
    , m_bus(bus)
    , m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    // The nested map must be registered before it can travel as a D-Bus argument, as it does in
    // AddAndActivateConnection and Update.
    qDBusRegisterMetaType<NetworkManagerSettings>();
}

// Does not wait for the workers. They hold copies of all they use, the flag included, so they may
// outlive this object; a join that is still polling sees the flag and undoes itself.
NetworkManagerWifiBackend::~NetworkManagerWifiBackend()
{
    *m_cancel = true;
}

// The order matters, as the bus interface is null without a connection. A failed query counts as
// not registered.
bool NetworkManagerWifiBackend::isAvailable()
{
    return m_bus.isConnected() && m_bus.interface() && m_bus.interface()->isServiceRegistered(Service).value();
}

void NetworkManagerWifiBackend::requestCurrentSsid(const SsidCallback& callback)
{
    // Drops the handler of an earlier request, which would otherwise be called with this result
    // too. A request overtaken by a newer one therefore gets no answer.
    m_ssidWatcher.disconnect(this);
    connect(&m_ssidWatcher, &QFutureWatcher<QString>::finished, this, [this, callback] {
        callback(m_ssidWatcher.result());
    });
    const QDBusConnection bus = m_bus;
    m_ssidWatcher.setFuture(QtConcurrent::run([bus] { return activeSsid(bus); }));
}

// Starting a join cancels the one before it, whose callback is then never called. The callback
// runs on this object's thread, at most once.
void NetworkManagerWifiBackend::join(const WifiNetworkInfo& network, const JoinCallback& callback)
{
    *m_cancel = true;
    // A new flag instead of a reset one: the earlier worker still holds the old flag and would
    // carry on if that went back to false.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    m_joinWatcher.disconnect(this);
    // The worker returns Cancelled only once the flag is set, and a set flag is never cleared, so
    // that outcome does not reach the callback. A cancel that comes after the worker has ended,
    // but before this handler runs, silences the answer as well.
    connect(&m_joinWatcher, &QFutureWatcher<JoinAnswer>::finished, this, [this, callback, cancel] {
        if (!*cancel)
            callback(m_joinWatcher.result().outcome, m_joinWatcher.result().detail);
    });
    const QDBusConnection bus = m_bus;
    m_joinWatcher.setFuture(QtConcurrent::run([bus, network, cancel]() -> JoinAnswer {
        const QList<QString> devices = wifiDevices(bus);
        if (devices.isEmpty())
            return {JoinOutcome::Failed, QStringLiteral("no Wifi device")};
        // With several Wifi devices the first one listed is used.
        const QVariant device = QVariant::fromValue(QDBusObjectPath(devices.first()));
        // The path "/" leaves the choice of the access point to NetworkManager.
        const QVariant anyAccessPoint = QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));

        NetworkManagerSettings saved;
        QString settingsPath = savedConnection(bus, network.ssid.toUtf8(), &saved);
        // Only a connection this join added is removed again when the join fails.
        const bool added = settingsPath.isEmpty();
        QString activePath;
        if (added) {
            // Adds the profile and starts it in one call. The reply holds the path of the new
            // profile first, then that of the active connection.
            const QDBusMessage reply = call(bus, ManagerPath, Service, QStringLiteral("AddAndActivateConnection"),
                                            {QVariant::fromValue(connectionSettings(network)), device, anyAccessPoint});
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
                return {JoinOutcome::Failed, reply.errorName()};
            settingsPath = objectPath(reply.arguments().at(0));
            activePath = objectPath(reply.arguments().at(1));
        } else {
            // Update replaces the whole profile, so it gets the saved settings with the new ones
            // merged in. It has to come before the activation, which uses the stored profile and
            // its password.
            const QDBusMessage update = call(bus, settingsPath, SettingsConnectionInterface, QStringLiteral("Update"),
                                             {QVariant::fromValue(updatedSettings(saved, network))});
            if (update.type() != QDBusMessage::ReplyMessage)
                return {JoinOutcome::Failed, update.errorName()};
            const QDBusMessage reply = call(bus, ManagerPath, Service, QStringLiteral("ActivateConnection"),
                                            {QVariant::fromValue(QDBusObjectPath(settingsPath)), device, anyAccessPoint});
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                return {JoinOutcome::Failed, reply.errorName()};
            activePath = objectPath(reply.arguments().at(0));
        }
        // Captures by reference, as settingsPath may have been filled in only after the lookup. A
        // profile that existed before is kept, with its updated settings.
        const auto forgetAdded = [&] {
            if (added)
                call(bus, settingsPath, SettingsConnectionInterface, QStringLiteral("Delete"));
        };
        // Polls up to 45000 / 200 = 225 times. Only the sleeps are counted, so slow D-Bus calls
        // make the real wait longer.
        for (int waited = 0; waited < JoinTimeoutMs; waited += 200) {
            if (*cancel) {
                // The connection is taken down first, then its profile is deleted if this join
                // added it.
                deactivate(bus, activePath);
                forgetAdded();
                return {JoinOutcome::Cancelled, QString()};
            }
            const QVariant state = readProperty(bus, activePath, ActiveInterface, QStringLiteral("State"));
            // NetworkManager removes the active connection's object once it has ended, so a state
            // that cannot be read counts as a refusal too. The connection is already going down,
            // so it is not deactivated here.
            if (!state.isValid() || state.toUInt() == ActiveStateDeactivating || state.toUInt() == ActiveStateDeactivated) {
                forgetAdded();
                return {JoinOutcome::Failed, QStringLiteral("the network refused the connection")};
            }
            if (state.toUInt() == ActiveStateActivated)
                break;
            QThread::msleep(200);
        }
        // Reached after activation and also when the polling time runs out; in both cases the name
        // the device reports decides.
        if (activeSsid(bus) != network.ssid) {
            deactivate(bus, activePath);
            forgetAdded();
            return {JoinOutcome::Failed, QStringLiteral("the device is not on the network")};
        }
        return {JoinOutcome::Joined, QString()};
    }));
}

// Returns at once. The worker notices the flag at its next poll, about 200 ms later, and undoes
// the join; the join's callback is not called.
void NetworkManagerWifiBackend::cancelJoin()
{
    *m_cancel = true;
}

// Builds the settings of a new profile. An open network gets no security section at all.
NetworkManagerSettings NetworkManagerWifiBackend::connectionSettings(const WifiNetworkInfo& network)
{
    NetworkManagerSettings settings;
    settings[QStringLiteral("connection")] = {{QStringLiteral("type"), QStringLiteral("802-11-wireless")},
                                              {QStringLiteral("id"), network.ssid}};
    settings[QStringLiteral("802-11-wireless")] = {{QStringLiteral("ssid"), network.ssid.toUtf8()},
                                                   {QStringLiteral("mode"), QStringLiteral("infrastructure")}};
    if (network.securityType == WifiNetworkInfo::WS_WPA) {
        settings[QStringLiteral("802-11-wireless-security")] = {{QStringLiteral("key-mgmt"), QStringLiteral("wpa-psk")},
                                                                {QStringLiteral("psk"), network.password}};
    } else if (network.securityType == WifiNetworkInfo::WS_WEP) {
        // Here "none" means static WEP keys, not an open network. The key type is cast to uint
        // because NetworkManager expects an unsigned number on the bus.
        settings[QStringLiteral("802-11-wireless-security")] = {
            {QStringLiteral("key-mgmt"), QStringLiteral("none")},
            {QStringLiteral("auth-alg"), QStringLiteral("open")},
            {QStringLiteral("wep-key0"), network.password},
            // 1: the key itself (5 or 13 characters, 10 or 26 hex digits); 2: a passphrase.
            {QStringLiteral("wep-key-type"), uint(isWepKey(network.password) ? 1 : 2)}};
    }
    return settings;
}

// Lays the network's name, mode and security over a saved profile and keeps its other sections,
// such as the IP settings, as they were. The saved map itself is not changed.
NetworkManagerSettings NetworkManagerWifiBackend::updatedSettings(const NetworkManagerSettings& saved,
                                                                  const WifiNetworkInfo& network)
{
    const QString securityKey = QStringLiteral("802-11-wireless-security");
    const NetworkManagerSettings wanted = connectionSettings(network);
    NetworkManagerSettings settings = saved;
    QVariantMap wireless = settings.value(QStringLiteral("802-11-wireless"));
    for (auto it = wanted.value(QStringLiteral("802-11-wireless")).cbegin(); it != wanted.value(QStringLiteral("802-11-wireless")).cend(); ++it)
        wireless.insert(it.key(), it.value());
    // The network is now open: a leftover security section would make the profile ask for
    // encryption.
    if (!wanted.contains(securityKey)) {
        settings.remove(securityKey);
        // Older profiles name their security section here as well.
        wireless.remove(QStringLiteral("security"));
    } else {
        // The same kind of security keeps the profile's other choices (where
        // the secret is kept, ciphers); another kind starts afresh.
        QVariantMap security = settings.value(securityKey);
        const QVariantMap wantedSecurity = wanted.value(securityKey);
        // A profile going from WPA to WEP has "wpa-psk" against "none", so its old entries, psk
        // among them, are dropped before the WEP ones go in. From WPA to WPA only key-mgmt and psk
        // are overwritten.
        if (security.value(QStringLiteral("key-mgmt")) != wantedSecurity.value(QStringLiteral("key-mgmt")))
            security.clear();
        for (auto it = wantedSecurity.cbegin(); it != wantedSecurity.cend(); ++it)
            security.insert(it.key(), it.value());
        settings.insert(securityKey, security);
    }
    // The wireless section was edited as a copy, in both branches or before them, so it is put
    // back last.
    settings.insert(QStringLiteral("802-11-wireless"), wireless);
    return settings;
}
