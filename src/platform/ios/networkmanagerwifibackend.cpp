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

Q_DECLARE_METATYPE(NetworkManagerSettings)

namespace {

const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
const QString ManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString DeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString WirelessInterface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString AccessPointInterface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString ActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString SettingsConnectionInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
constexpr int CallTimeoutMs = 5000;
constexpr int JoinTimeoutMs = 45000;
constexpr uint DeviceTypeWifi = 2;
constexpr uint ActiveStateActivated = 2;
constexpr uint ActiveStateDeactivating = 3;
constexpr uint ActiveStateDeactivated = 4;

QDBusMessage call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::systemBus().call(message, QDBus::Block, CallTimeoutMs);
}

QVariant readProperty(const QString& path, const QString& interface, const QString& name)
{
    const QDBusMessage reply = call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                    {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

QString objectPath(const QVariant& value)
{
    return value.value<QDBusObjectPath>().path();
}

QList<QString> wifiDevices()
{
    QList<QString> devices;
    const QDBusMessage reply = call(ManagerPath, Service, QStringLiteral("GetDevices"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return devices;
    QList<QDBusObjectPath> paths;
    reply.arguments().constFirst().value<QDBusArgument>() >> paths;
    for (const QDBusObjectPath& path : qAsConst(paths)) {
        if (readProperty(path.path(), DeviceInterface, QStringLiteral("DeviceType")).toUInt() == DeviceTypeWifi)
            devices.append(path.path());
    }
    return devices;
}

QString activeSsid()
{
    const QList<QString> devices = wifiDevices();
    for (const QString& device : devices) {
        const QString accessPoint = objectPath(readProperty(device, WirelessInterface, QStringLiteral("ActiveAccessPoint")));
        if (accessPoint.isEmpty() || accessPoint == QLatin1String("/"))
            continue;
        const QByteArray ssid = readProperty(accessPoint, AccessPointInterface, QStringLiteral("Ssid")).toByteArray();
        if (!ssid.isEmpty())
            return QString::fromUtf8(ssid);
    }
    return QString();
}

void forget(const QString& activePath, const QString& settingsPath)
{
    call(ManagerPath, Service, QStringLiteral("DeactivateConnection"), {QVariant::fromValue(QDBusObjectPath(activePath))});
    call(settingsPath, SettingsConnectionInterface, QStringLiteral("Delete"));
}

bool isWepKey(const QString& key)
{
    const int length = key.size();
    return length == 5 || length == 13 || length == 10 || length == 26;
}

} // namespace

NetworkManagerWifiBackend::NetworkManagerWifiBackend(QObject* parent)
    : WifiBackend(parent)
    , m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    qDBusRegisterMetaType<NetworkManagerSettings>();
}

NetworkManagerWifiBackend::~NetworkManagerWifiBackend()
{
    *m_cancel = true;
}

bool NetworkManagerWifiBackend::isAvailable()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(Service).value();
}

void NetworkManagerWifiBackend::requestCurrentSsid(const SsidCallback& callback)
{
    m_ssidWatcher.disconnect(this);
    connect(&m_ssidWatcher, &QFutureWatcher<QString>::finished, this, [this, callback] {
        callback(m_ssidWatcher.result());
    });
    m_ssidWatcher.setFuture(QtConcurrent::run([] { return activeSsid(); }));
}

void NetworkManagerWifiBackend::join(const WifiNetworkInfo& network, const JoinCallback& callback)
{
    *m_cancel = true;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    m_joinWatcher.disconnect(this);
    connect(&m_joinWatcher, &QFutureWatcher<JoinAnswer>::finished, this, [this, callback, cancel] {
        if (!*cancel)
            callback(m_joinWatcher.result().outcome, m_joinWatcher.result().detail);
    });
    const NetworkManagerSettings settings = connectionSettings(network);
    const QString ssid = network.ssid;
    m_joinWatcher.setFuture(QtConcurrent::run([settings, ssid, cancel]() -> JoinAnswer {
        const QList<QString> devices = wifiDevices();
        if (devices.isEmpty())
            return {JoinOutcome::Failed, QStringLiteral("no Wifi device")};
        const QDBusMessage reply = call(ManagerPath, Service, QStringLiteral("AddAndActivateConnection"),
                                        {QVariant::fromValue(settings), QVariant::fromValue(QDBusObjectPath(devices.first())),
                                         QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
            return {JoinOutcome::Failed, reply.errorName()};
        const QString settingsPath = objectPath(reply.arguments().at(0));
        const QString activePath = objectPath(reply.arguments().at(1));
        for (int waited = 0; waited < JoinTimeoutMs; waited += 200) {
            if (*cancel) {
                forget(activePath, settingsPath);
                return {JoinOutcome::Cancelled, QString()};
            }
            const QVariant state = readProperty(activePath, ActiveInterface, QStringLiteral("State"));
            if (!state.isValid() || state.toUInt() == ActiveStateDeactivating || state.toUInt() == ActiveStateDeactivated) {
                call(settingsPath, SettingsConnectionInterface, QStringLiteral("Delete"));
                return {JoinOutcome::Failed, QStringLiteral("the network refused the connection")};
            }
            if (state.toUInt() == ActiveStateActivated)
                break;
            QThread::msleep(200);
        }
        if (activeSsid() != ssid) {
            forget(activePath, settingsPath);
            return {JoinOutcome::Failed, QStringLiteral("the device is not on the network")};
        }
        return {JoinOutcome::Joined, QString()};
    }));
}

void NetworkManagerWifiBackend::cancelJoin()
{
    *m_cancel = true;
}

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
        settings[QStringLiteral("802-11-wireless-security")] = {
            {QStringLiteral("key-mgmt"), QStringLiteral("none")},
            {QStringLiteral("auth-alg"), QStringLiteral("open")},
            {QStringLiteral("wep-key0"), network.password},
            // 1: the key itself (5 or 13 characters, 10 or 26 hex digits); 2: a passphrase.
            {QStringLiteral("wep-key-type"), uint(isWepKey(network.password) ? 1 : 2)}};
    }
    return settings;
}
