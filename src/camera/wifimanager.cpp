/*
 * Holds the platform-independent half of joining and listing Wifi networks. A platform registers a
 * maker and a check, and createWifiManager builds its class. The public calls set the state,
 * optionally show a progress dialog and hand over to the platform's ...Internal method. The
 * platform answers through refreshNetworksFinished or update_networkConnectionState, and the
 * change signals close the dialog and report errors.
 */
#include "camera/wifimanager.h"

#include "qmlmodels/progressobject.h"

#include <QMetaType>

namespace {

// Both stay null until registerWifiPlatform runs; createWifiManager and isWifiJoinSupported test
// for that.
WifiManagerMaker wifiManagerMaker = nullptr;
WifiJoinCheck wifiJoinCheck = nullptr;

} // namespace

// Call this before the first createWifiManager. A later call replaces both functions.
void registerWifiPlatform(WifiManagerMaker maker, WifiJoinCheck joinSupported)
{
    wifiManagerMaker = maker;
    wifiJoinCheck = joinSupported;
}

WifiManager* createWifiManager(QObject* parent)
{
    return wifiManagerMaker ? wifiManagerMaker(parent) : nullptr;
}

bool isWifiJoinSupported()
{
    return wifiJoinCheck && wifiJoinCheck();
}

WifiManager::WifiManager(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<WifiNetworkInfo>("WifiNetworkInfo");
    // Also registers the list's sequential view, so QML and variants can walk it.
    qRegisterMetaType<QList<WifiNetworkInfo>>("QList<WifiNetworkInfo>");
    qRegisterMetaType<NetworkRefreshState>("NetworkRefreshState");
    qRegisterMetaType<NetworkConnectionState>("NetworkConnectionState");
}

WifiManager::NetworkRefreshState WifiManager::networkRefreshState() const
{
    return m_networkRefreshState;
}

WifiManager::NetworkConnectionState WifiManager::networkConnectionState() const
{
    return m_networkConnectionState;
}

// Emits only on a real change and returns whether there was one, so repeating a state is silent.
bool WifiManager::update_networkRefreshState(NetworkRefreshState networkRefreshState)
{
    if (m_networkRefreshState == networkRefreshState)
        return false;
    m_networkRefreshState = networkRefreshState;
    emit networkRefreshStateChanged(m_networkRefreshState);
    return true;
}

bool WifiManager::update_networkConnectionState(NetworkConnectionState networkConnectionState)
{
    if (m_networkConnectionState == networkConnectionState)
        return false;
    m_networkConnectionState = networkConnectionState;
    emit networkConnectionStateChanged(m_networkConnectionState);
    return true;
}

// The state stays NRS_Refreshing until refreshNetworksFinished is called, so the platform's
// implementation has to call it on failure too, with an empty list if need be.
void WifiManager::refreshNetworks(bool withProgress)
{
    update_networkRefreshState(NRS_Refreshing);
    ProgressObject* progress = nullptr;
    if (withProgress) {
        progress = new ProgressObject(tr("Status"), tr("Querying Wifi networks. This can take some time..."), this);
        emit showProgressDialog(progress);
        connect(progress, &ProgressObject::cancel, this, &WifiManager::cancelNetworkRefresh);
        // A cancel also counts as finished, which in turn schedules the object's deletion.
        connect(progress, &ProgressObject::cancel, progress, &ProgressObject::finished);
        connect(progress, &ProgressObject::finished, this, [progress] { progress->deleteLater(); });
    }
    refreshNetworksInternal(progress);
}

// progress is null when the refresh ran without a dialog or the object is already gone; the
// refresh then counts as not canceled.
void WifiManager::refreshNetworksFinished(const QList<WifiNetworkInfo>& networks, QPointer<ProgressObject> progress)
{
    bool canceled = false;
    if (progress) {
        canceled = progress->isCanceled();
        emit progress->finished();
    }
    // Back to idle before the result goes out, so a receiver of wifiRefreshFinished sees NRS_Idle.
    update_networkRefreshState(NRS_Idle);
    emit wifiRefreshFinished(networks, canceled);
}

void WifiManager::setJoinProblem(const QString& problem)
{
    m_joinProblem = problem;
}

// Messages about a failed join are shown only with withProgress set, apart from the one for an
// empty name. Other callers have to watch networkConnectionState.
void WifiManager::connectToNetwork(const WifiNetworkInfo& network, bool withProgress)
{
    // A reason left from an earlier join would otherwise appear in this one's error message.
    m_joinProblem.clear();
    // Passing through NCS_Connecting also makes a second failure in a row a change: from NCS_Error
    // straight to NCS_Error no signal would be emitted.
    update_networkConnectionState(NCS_Connecting);
    if (network.ssid.trimmed().isEmpty()) {
        // Nothing is tried without a network to join; the caller still hears the end.
        emit showMessageDialog(tr("Error"), tr("No Wifi network name is set. Enter the name of the camera's Wifi "
                                               "network first."));
        update_networkConnectionState(NCS_Error);
        return;
    }
    ProgressObject* progress = nullptr;
    if (withProgress) {
        progress = new ProgressObject(
            tr("Status"), tr("Connecting to the Wifi network '%1'. This can take some time...").arg(network.ssid), this);
        emit showProgressDialog(progress);
        connect(progress, &ProgressObject::cancel, this, &WifiManager::cancelNetworkConnect);
        // Connected after cancelNetworkConnect, so the platform hears of the cancel first and the
        // state changes afterwards.
        connect(progress, &ProgressObject::cancel, this, [this] { update_networkConnectionState(NCS_Canceled); });
        connect(progress, &ProgressObject::finished, progress, &QObject::deleteLater);
        QPointer<ProgressObject> guarded(progress);
        // Copied because network is only a reference, which may no longer be valid when the state
        // changes later.
        const QString ssid = network.ssid;
        // With progress as the context object, the connection ends when that object is deleted, so
        // an old join's listener doesn't outlive its dialog.
        connect(this, &WifiManager::networkConnectionStateChanged, progress, [this, guarded, ssid](NetworkConnectionState state) {
            // Says why, as the platform reported it; a cancel of the user's own says nothing.
            if (state == NCS_Error && m_joinProblem.isEmpty())
                emit showMessageDialog(tr("Error"), tr("Error while connecting to network '%1'.").arg(ssid));
            else if (state == NCS_Error || (state == NCS_Canceled && !m_joinProblem.isEmpty()))
                emit showMessageDialog(tr("Error"),
                                       tr("Error while connecting to network '%1': %2.").arg(ssid, m_joinProblem));
            // Only the three final states close the dialog; emitting finished also schedules the
            // object's deletion.
            if ((state == NCS_Connected || state == NCS_Canceled || state == NCS_Error) && guarded)
                emit guarded->finished();
        });
    }
    connectToNetworkInternal(network, progress);
}

// The base class can't list networks; a platform that can overrides this.
bool WifiManager::canRefreshNetworks() const
{
    return false;
}

void WifiManager::wifiManagerObject()
{
}
