#pragma once

#include "platform/ios/wifibackend.h"

#include <QFutureWatcher>
#include <QMap>
#include <QVariantMap>

#include <atomic>
#include <memory>

using NetworkManagerSettings = QMap<QString, QVariantMap>;

// NetworkManager over the system D-Bus. The blocking D-Bus calls run on a
// worker thread; answers come back on the GUI thread through future watchers,
// so nothing arrives once the backend is gone.
class NetworkManagerWifiBackend : public WifiBackend
{
    Q_OBJECT
public:
    explicit NetworkManagerWifiBackend(QObject* parent);
    ~NetworkManagerWifiBackend() override;

    bool isAvailable() override;
    void requestCurrentSsid(const SsidCallback& callback) override;
    void join(const WifiNetworkInfo& network, const JoinCallback& callback) override;
    void cancelJoin() override;

    // The connection profile handed to AddAndActivateConnection; the password
    // goes only into the security setting.
    static NetworkManagerSettings connectionSettings(const WifiNetworkInfo& network);

private:
    struct JoinAnswer {
        JoinOutcome outcome;
        QString detail;
    };

    std::shared_ptr<std::atomic<bool>> m_cancel;
    QFutureWatcher<QString> m_ssidWatcher;
    QFutureWatcher<JoinAnswer> m_joinWatcher;
};
