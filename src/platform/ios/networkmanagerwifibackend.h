#pragma once

#include "platform/ios/wifibackend.h"

#include <QDBusConnection>
#include <QFutureWatcher>
#include <QMap>
#include <QVariantMap>

#include <atomic>
#include <memory>

using NetworkManagerSettings = QMap<QString, QVariantMap>;
Q_DECLARE_METATYPE(NetworkManagerSettings)

// NetworkManager over the system D-Bus. The blocking D-Bus calls run on a
// worker thread; answers come back on the GUI thread through future watchers,
// so nothing arrives once the backend is gone.
class NetworkManagerWifiBackend : public WifiBackend
{
    Q_OBJECT
public:
    // Tests hand in a private bus with a stand-in NetworkManager.
    explicit NetworkManagerWifiBackend(QObject* parent, const QDBusConnection& bus = QDBusConnection::systemBus());
    ~NetworkManagerWifiBackend() override;

    bool isAvailable() override;
    void requestCurrentSsid(const SsidCallback& callback) override;
    void join(const WifiNetworkInfo& network, const JoinCallback& callback) override;
    void cancelJoin() override;

    // The connection profile handed to AddAndActivateConnection; the password
    // goes only into the security setting.
    static NetworkManagerSettings connectionSettings(const WifiNetworkInfo& network);
    // A saved connection for the network, as GetSettings gave it, with the
    // network's security and password in place of its own; the rest of the
    // user's profile stays as it was.
    static NetworkManagerSettings updatedSettings(const NetworkManagerSettings& saved, const WifiNetworkInfo& network);

private:
    struct JoinAnswer {
        JoinOutcome outcome;
        QString detail;
    };

    QDBusConnection m_bus;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QFutureWatcher<QString> m_ssidWatcher;
    QFutureWatcher<JoinAnswer> m_joinWatcher;
};
