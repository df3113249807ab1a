/*
 * Joins the camera's network through a Wifi backend and turns the backend's answers into
 * connection states with a reason for the user. A startup function registers this manager and its
 * support check with the camera layer when the application object is created. Requests then go to
 * the backend owned by each manager, which answers through callbacks.
 */
#include "platform/ios/ioswifimanager.h"

#include "platform/ios/wifibackend.h"
#include "qmlmodels/progressobject.h"
#include "texts/translator.h"

#include <QCoreApplication>
#include <QDebug>

IOSWifiManager::IOSWifiManager(QObject* parent)
    : WifiManager(parent)
    , m_backend(WifiBackend::create(this))
{
    // A cancel goes straight to the backend; no state is set here for it.
    connect(this, &WifiManager::cancelNetworkConnect, m_backend, &WifiBackend::cancelJoin);
}

void IOSWifiManager::requestCurrentSsid(const std::function<void(const QString&)>& callback)
{
    m_backend->requestCurrentSsid(callback);
}

void IOSWifiManager::refreshNetworksInternal(QPointer<ProgressObject> progress)
{
    qWarning() << "The list of Wifi networks cannot be refreshed here; choose the camera's network in the desktop's network settings";
    // Finished is still signalled, so that whoever waits for the refresh is released. The QPointer
    // is null when the progress object is already gone.
    if (progress)
        emit progress->finished();
}

void IOSWifiManager::connectToNetworkInternal(const WifiNetworkInfo& network, QPointer<ProgressObject> progress)
{
    Q_UNUSED(progress)
    // Without NetworkManager every join would fail as if the machine had no
    // Wifi at all; the user can still join by hand and go on.
    if (!m_backend->isAvailable()) {
        // The reason is set ahead of the state, so that it is in place when the state change is
        // noticed.
        setJoinProblem(tr("Lumivanta joins Wifi networks through NetworkManager, which this desktop does not "
                          "offer (it is not running, or there is no system bus). Join '%1' by hand in the "
                          "desktop's network settings with the password entered here, then untick \"%2\" and "
                          "go on with Next")
                           .arg(network.ssid, Translator::instance()->strEnableAutomaticWifi()));
        update_networkConnectionState(NCS_Error);
        return;
    }
    // Only these three kinds can be turned into connection settings; another kind, or an empty
    // name, ends here before the backend is asked.
    const bool knownSecurity = network.securityType == WifiNetworkInfo::WS_WPA
        || network.securityType == WifiNetworkInfo::WS_WEP || network.securityType == WifiNetworkInfo::WS_NONE;
    if (!knownSecurity || network.ssid.isEmpty()) {
        qWarning() << "Invalid Wifi security";
        update_networkConnectionState(NCS_Error);
        return;
    }
    // The answer comes later; until then this method leaves the connection state as it was.
    m_backend->join(network, [this](WifiBackend::JoinOutcome outcome, const QString& detail) {
        switch (outcome) {
        case WifiBackend::JoinOutcome::Joined:
            update_networkConnectionState(NCS_Connected);
            break;
        case WifiBackend::JoinOutcome::Cancelled:
            // Only the system ends a join this way: the user's own cancel stops the answer.
            setJoinProblem(detail.isEmpty() ? tr("the join was cancelled") : detail);
            update_networkConnectionState(NCS_Canceled);
            break;
        case WifiBackend::JoinOutcome::Failed:
            qWarning().noquote() << "Wifi error:" << detail;
            setJoinProblem(detail.isEmpty() ? tr("the reason is unknown") : detail);
            update_networkConnectionState(NCS_Error);
            break;
        }
    });
}

namespace {

WifiManager* createIOSWifiManager(QObject* parent)
{
    return new IOSWifiManager(parent);
}

bool isIOSWifiJoinSupported()
{
    // A backend made just for this question; it has no parent, so it is deleted here.
    WifiBackend* backend = WifiBackend::create(nullptr);
    const bool available = backend->isAvailable();
    delete backend;
    return available;
}

void registerIOSWifi()
{
    registerWifiPlatform(&createIOSWifiManager, &isIOSWifiJoinSupported);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerIOSWifi)
