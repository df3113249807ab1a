#pragma once

#include "platform/ios/wifibackend.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// A scripted Wifi service for tests: per network name, how a join ends and
// after what delay. Install makes every new IOSWifiManager use it.
class FakeWifiBackend : public WifiBackend
{
    Q_OBJECT
public:
    struct Script {
        JoinOutcome outcome = JoinOutcome::Joined;
        int delayMs = 0;
        QString detail;
    };
    // What all fakes share, so a test can script them before they exist.
    struct World {
        bool available = true;
        QString currentSsid;
        QHash<QString, Script> scripts;
        QList<WifiNetworkInfo> joinRequests;
        int cancels = 0;
    };

    explicit FakeWifiBackend(QObject* parent);

    static World& world();
    static void install();
    static void uninstall();

    bool isAvailable() override;
    void requestCurrentSsid(const SsidCallback& callback) override;
    void join(const WifiNetworkInfo& network, const JoinCallback& callback) override;
    void cancelJoin() override;

private:
    QTimer m_joinTimer;
};
