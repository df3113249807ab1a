#pragma once

// Up a layer: a network is told in the camera layer's own terms, a plain value.
#include "camera/wifinetworkinfo.h"

#include <QObject>
#include <QString>

#include <functional>

// The system service behind IOSWifiManager: the joined network's name and
// joining a network. Tests install a scripted fake in place of the real one.
class WifiBackend : public QObject
{
    Q_OBJECT
public:
    enum class JoinOutcome { Joined, Failed, Cancelled };
    using SsidCallback = std::function<void(const QString& ssid)>;
    // detail says why a join failed; it never holds the password.
    using JoinCallback = std::function<void(JoinOutcome outcome, const QString& detail)>;
    using Factory = std::function<WifiBackend*(QObject* parent)>;

    explicit WifiBackend(QObject* parent);

    virtual bool isAvailable() = 0;
    // Answers exactly once, on the GUI thread; empty when not joined.
    virtual void requestCurrentSsid(const SsidCallback& callback) = 0;
    // Answers once, on the GUI thread, unless cancelJoin came first.
    virtual void join(const WifiNetworkInfo& network, const JoinCallback& callback) = 0;
    virtual void cancelJoin() = 0;

    static WifiBackend* create(QObject* parent);
    // Replaces the backend that create makes; an empty factory restores the
    // system's.
    static void setFactory(const Factory& factory);
};
