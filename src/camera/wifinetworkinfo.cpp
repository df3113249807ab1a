/*
 * Converts a Wifi network's name, password and security type to and from a QVariantMap, and
 * compares networks either by name alone or in full.
 */
#include "camera/wifinetworkinfo.h"

WifiNetworkInfo::WifiNetworkInfo(const QVariantMap& map)
{
    fromMap(map);
}

// Keys absent from the map leave their fields unchanged, so a map with only "password" updates
// just the password.
void WifiNetworkInfo::fromMap(const QVariantMap& map)
{
    if (map.contains(QStringLiteral("ssid")))
        ssid = map.value(QStringLiteral("ssid")).toString();
    if (map.contains(QStringLiteral("password")))
        password = map.value(QStringLiteral("password")).toString();
    if (map.contains(QStringLiteral("security")))
        securityType = WifiSecurityType(map.value(QStringLiteral("security")).toInt());
}

// Uses the same three keys fromMap reads, with the security type as an int; rename them in both
// places.
QVariantMap WifiNetworkInfo::toMap() const
{
    return {{QStringLiteral("ssid"), ssid},
            {QStringLiteral("password"), password},
            {QStringLiteral("security"), int(securityType)}};
}

// Two entries named "cam" are equal even if their passwords differ. Use isIdentical to notice a
// changed password or security type.
bool WifiNetworkInfo::operator==(const WifiNetworkInfo& other) const
{
    return ssid == other.ssid;
}

bool WifiNetworkInfo::operator!=(const WifiNetworkInfo& other) const
{
    return !(*this == other);
}

bool WifiNetworkInfo::isIdentical(const WifiNetworkInfo& other) const
{
    return ssid == other.ssid && password == other.password && securityType == other.securityType;
}
