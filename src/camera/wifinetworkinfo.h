#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One Wifi network: its name, passphrase and security. A network is
// identified by its name.
class WifiNetworkInfo
{
    Q_GADGET
    Q_PROPERTY(QString ssid MEMBER ssid)
    Q_PROPERTY(QString password MEMBER password)
    Q_PROPERTY(WifiSecurityType securityType MEMBER securityType)
public:
    // A fixed type: a stored value this version does not know is kept as it is.
    enum WifiSecurityType : int {
        WS_WPA = 0,
        WS_WEP = 1,
        WS_NONE = 2
    };
    Q_ENUM(WifiSecurityType)

    WifiNetworkInfo(const QVariantMap& map = QVariantMap());

    void fromMap(const QVariantMap& map);
    QVariantMap toMap() const;

    // Equal names make equal networks; passwords and security are not compared.
    bool operator==(const WifiNetworkInfo& other) const;
    bool operator!=(const WifiNetworkInfo& other) const;
    // Whether name, password and security all agree.
    bool isIdentical(const WifiNetworkInfo& other) const;

    QString ssid;
    QString password;
    WifiSecurityType securityType = WS_WPA;
};

Q_DECLARE_METATYPE(WifiNetworkInfo)
Q_DECLARE_METATYPE(QList<WifiNetworkInfo>)
