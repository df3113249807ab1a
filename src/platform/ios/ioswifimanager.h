#pragma once

// Up a layer: the platform supplies the camera layer's Wifi manager for this system.
#include "camera/wifimanager.h"

class WifiBackend;

// The platform's Wifi manager: joins through the system's Wifi service and
// reads the joined network's name from it. It cannot list networks.
class IOSWifiManager : public WifiManager
{
    Q_OBJECT
public:
    explicit IOSWifiManager(QObject* parent);

    void requestCurrentSsid(const std::function<void(const QString&)>& callback) override;

protected:
    void refreshNetworksInternal(QPointer<ProgressObject> progress) override;
    void connectToNetworkInternal(const WifiNetworkInfo& network, QPointer<ProgressObject> progress) override;

private:
    WifiBackend* m_backend;
};
