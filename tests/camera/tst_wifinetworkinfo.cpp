/*
 * Checks a network record against its three-key map form, its comparison operators and its use
 * inside a variant list. A data table feeds one test that builds a record from a map and writes it
 * back, so each row covers reading, defaults and the round trip at once. The other two tests build
 * their own records and share no state.
 */
#include "camera/wifinetworkinfo.h"

#include <QtTest>

class TestWifiNetworkInfo : public QObject
{
    Q_OBJECT
private slots:
    void readsItsMapForm_data();
    void readsItsMapForm();
    void comparesByName();
    void travelsInVariantLists();
};

void TestWifiNetworkInfo::readsItsMapForm_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("security");

    // A missing security key must read as WS_WPA, not as an open network.
    QTest::newRow("empty") << QVariantMap() << "" << "" << int(WifiNetworkInfo::WS_WPA);
    QTest::newRow("name and open") << QVariantMap {{"ssid", "GP12345678"}, {"security", 2}} << "GP12345678" << ""
                                   << int(WifiNetworkInfo::WS_NONE);
    QTest::newRow("all") << QVariantMap {{"ssid", "Cam"}, {"password", "secret"}, {"security", 1}} << "Cam" << "secret"
                         << int(WifiNetworkInfo::WS_WEP);
    // A security of 7 must come through unchanged instead of falling back to what a missing key
    // gives.
    QTest::newRow("unknown security kept") << QVariantMap {{"ssid", "Cam"}, {"security", 7}} << "Cam" << "" << 7;
}

void TestWifiNetworkInfo::readsItsMapForm()
{
    QFETCH(QVariantMap, map);
    QFETCH(QString, ssid);
    QFETCH(QString, password);
    QFETCH(int, security);

    const WifiNetworkInfo network(map);
    QCOMPARE(network.ssid, ssid);
    QCOMPARE(network.password, password);
    QCOMPARE(int(network.securityType), security);
    const QVariantMap back = network.toMap();
    // QVariantMap sorts its keys, hence the alphabetical order; all three must be written even
    // when the source map was empty.
    QCOMPARE(back.keys(), QStringList({"password", "security", "ssid"}));
    QCOMPARE(WifiNetworkInfo(back).toMap(), back);
}

void TestWifiNetworkInfo::comparesByName()
{
    const WifiNetworkInfo a({{"ssid", "Cam"}, {"password", "one"}, {"security", 0}});
    const WifiNetworkInfo b({{"ssid", "Cam"}, {"password", "two"}, {"security", 2}});
    const WifiNetworkInfo c({{"ssid", "Other"}, {"password", "one"}, {"security", 0}});
    QVERIFY(a == b);
    QVERIFY(a != c);
    // Same name but another password and security: equal for ==, different for isIdentical.
    QVERIFY(!a.isIdentical(b));
    QVERIFY(a.isIdentical(WifiNetworkInfo(a.toMap())));
}

void TestWifiNetworkInfo::travelsInVariantLists()
{
    // Registering the list type also sets up the converter to QSequentialIterable that the loop
    // below depends on.
    qRegisterMetaType<QList<WifiNetworkInfo>>("QList<WifiNetworkInfo>");
    const QList<WifiNetworkInfo> networks {WifiNetworkInfo({{"ssid", "A"}}), WifiNetworkInfo({{"ssid", "B"}})};
    const QVariant variant = QVariant::fromValue(networks);
    QVERIFY(variant.canConvert<QVariantList>());
    const QSequentialIterable iterable = variant.value<QSequentialIterable>();
    QStringList names;
    for (const QVariant& item : iterable)
        names.append(item.value<WifiNetworkInfo>().ssid);
    QCOMPARE(names, QStringList({"A", "B"}));
}

QTEST_MAIN(TestWifiNetworkInfo)
#include "tst_wifinetworkinfo.moc"
