/*
 * Plays a Wifi service from one shared table of scripts and records the joins and cancels it is
 * asked for. Answers go through timers, so a callback runs from the event loop after the call has
 * returned, even with a delay of 0.
 */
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
    // A fresh world, so that nothing scripted or counted earlier carries over.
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
    // The name is read when the timer fires, not at the call.
    QTimer::singleShot(0, this, [callback] { callback(world().currentSsid); });
}

void FakeWifiBackend::join(const WifiNetworkInfo& network, const JoinCallback& callback)
{
    world().joinRequests.append(network);
    // As NetworkManager's backend answers where the service cannot be reached.
    const Script script = world().available ? world().scripts.value(network.ssid)
                                            : Script{JoinOutcome::Failed, 0, QStringLiteral("no Wifi device") };
    // Without this the callback of an earlier join would run again when the timer fires for the
    // new one.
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
