#include "platform/ios/fakewifibackend.h"

FakeWifiBackend::FakeWifiBackend(QObject* parent)
    : WifiBackend(parent)
{
    m_joinTimer.setSingleShot(true);
}

FakeWifiBackend::World& FakeWifiBackend::world()
{
    static World instance;
    return instance;
}

void FakeWifiBackend::install()
{
    world() = World();
    WifiBackend::setFactory([](QObject* parent) { return new FakeWifiBackend(parent); });
}

void FakeWifiBackend::uninstall()
{
    WifiBackend::setFactory(Factory());
}

bool FakeWifiBackend::isAvailable()
{
    return world().available;
}

void FakeWifiBackend::requestCurrentSsid(const SsidCallback& callback)
{
    QTimer::singleShot(0, this, [callback] { callback(world().currentSsid); });
}

void FakeWifiBackend::join(const WifiNetworkInfo& network, const JoinCallback& callback)
{
    world().joinRequests.append(network);
    const Script script = world().scripts.value(network.ssid);
    m_joinTimer.disconnect();
    connect(&m_joinTimer, &QTimer::timeout, this, [callback, script, ssid = network.ssid] {
        if (script.outcome == JoinOutcome::Joined)
            world().currentSsid = ssid;
        callback(script.outcome, script.detail);
    });
    m_joinTimer.start(script.delayMs);
}

void FakeWifiBackend::cancelJoin()
{
    ++world().cancels;
    m_joinTimer.stop();
}
