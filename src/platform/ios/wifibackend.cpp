/*
 * Chooses the WiFi backend: create uses the factory given to setFactory, or makes the
 * NetworkManager one when that is empty.
 */
#include "platform/ios/wifibackend.h"

#include "platform/ios/networkmanagerwifibackend.h"

namespace {

WifiBackend::Factory& factory()
{
    // Constructed on first use, whoever calls first.
    static WifiBackend::Factory instance;
    return instance;
}

} // namespace

WifiBackend::WifiBackend(QObject* parent)
    : QObject(parent)
{
}

WifiBackend* WifiBackend::create(QObject* parent)
{
    if (factory())
        return factory()(parent);
    return new NetworkManagerWifiBackend(parent);
}

void WifiBackend::setFactory(const Factory& newFactory)
{
    factory() = newFactory;
}
