#pragma once

#include "camera/wifinetworkinfo.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/questionobject.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Joins a Wifi network, tells the joined network's name and lists networks
// where the platform can. The platform class does the platform's work.
class WifiManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(NetworkRefreshState networkRefreshState READ networkRefreshState NOTIFY networkRefreshStateChanged)
    Q_PROPERTY(NetworkConnectionState networkConnectionState READ networkConnectionState NOTIFY networkConnectionStateChanged)
public:
    enum NetworkRefreshState {
        NRS_Idle = 0,
        NRS_Refreshing = 1
    };
    Q_ENUM(NetworkRefreshState)
    enum NetworkConnectionState {
        NCS_Idle = 0,
        NCS_Connecting = 1,
        NCS_Connected = 2,
        NCS_Error = 3,
        NCS_Canceled = 4
    };
    Q_ENUM(NetworkConnectionState)

    explicit WifiManager(QObject* parent);

    NetworkRefreshState networkRefreshState() const;
    NetworkConnectionState networkConnectionState() const;

    virtual void refreshNetworks(bool withProgress);
    virtual void connectToNetwork(const WifiNetworkInfo& network, bool withProgress);
    virtual bool canRefreshNetworks() const;
    virtual void requestCurrentSsid(const std::function<void(const QString&)>& callback) = 0;
    virtual void wifiManagerObject();

public slots:
    bool update_networkRefreshState(NetworkRefreshState networkRefreshState);
    bool update_networkConnectionState(NetworkConnectionState networkConnectionState);

signals:
    void networkRefreshStateChanged(NetworkRefreshState networkRefreshState);
    void networkConnectionStateChanged(NetworkConnectionState networkConnectionState);
    void wifiRefreshFinished(QList<WifiNetworkInfo> networks, bool canceled);
    void showMessageDialog(QString title, QString message, QWidget* parentWidget = nullptr);
    void showQuestionDialog(QuestionObject* info);
    void showProgressDialog(ProgressObject* info);
    void cancelNetworkRefresh();
    void cancelNetworkConnect();

protected:
    virtual void refreshNetworksFinished(const QList<WifiNetworkInfo>& networks, QPointer<ProgressObject> progress);
    virtual void refreshNetworksInternal(QPointer<ProgressObject> progress) = 0;
    virtual void connectToNetworkInternal(const WifiNetworkInfo& network, QPointer<ProgressObject> progress) = 0;
    // Why the running join failed, as the platform said it; set before the
    // state changes to NCS_Error, or to NCS_Canceled when the system canceled it.
    void setJoinProblem(const QString& problem);

private:
    NetworkRefreshState m_networkRefreshState = NRS_Idle;
    NetworkConnectionState m_networkConnectionState = NCS_Idle;
    QString m_joinProblem;
};

// A new manager of the platform's class; the caller releases it with
// deleteLater once its action has ended. Null while no platform registered.
WifiManager* createWifiManager(QObject* parent);
// Whether the application can join a network on this system; false while no
// platform registered.
bool isWifiJoinSupported();

// The platform's Wifi class lives above the camera layer (platform/), which
// registers these at start-up, as the drivers register theirs.
using WifiManagerMaker = WifiManager* (*)(QObject* parent);
using WifiJoinCheck = bool (*)();
void registerWifiPlatform(WifiManagerMaker maker, WifiJoinCheck joinSupported);
