#include "media/mediakeytable.h"

#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Items stand in by address only; the table never follows them.
MediaKeyTable::Item *fake(quintptr n)
{
    return reinterpret_cast<MediaKeyTable::Item *>(n * 16 + 16);
}

} // namespace

class TestMediaKeyTable : public QObject
{
    Q_OBJECT
private slots:
    // Inserts, replacements and removals in any order answer as a QHash
    // does, also when the keys crowd into long runs that wrap around the end
    // of the array and when removals leave holes inside them.
    void behavesAsAHash_data()
    {
        QTest::addColumn<quint32>("keyRange");
        QTest::addColumn<int>("operations");
        QTest::newRow("few keys, long runs") << quint32(40) << 20000;
        QTest::newRow("many keys, growing") << quint32(5000) << 30000;
        QTest::newRow("any key") << quint32(0) << 20000;
    }

    void behavesAsAHash()
    {
        QFETCH(quint32, keyRange);
        QFETCH(int, operations);
        QRandomGenerator random(7);
        MediaKeyTable table;
        QHash<uint, MediaKeyTable::Item *> expected;
        for (int i = 0; i < operations; ++i) {
            const uint key = keyRange ? random.bounded(keyRange) : random.generate();
            const quint32 choice = random.bounded(10u);
            if (choice < 5) {
                MediaKeyTable::Item *item = fake(random.bounded(1000u));
                QCOMPARE(table.insert(key, item), expected.value(key));
                expected.insert(key, item);
            } else if (choice < 7) {
                QCOMPARE(table.remove(key), expected.take(key));
            } else if (choice < 9) {
                // Only the item named takes the key with it.
                MediaKeyTable::Item *only = random.bounded(2u) ? expected.value(key) : fake(2000);
                const bool named = only && expected.value(key) == only;
                QCOMPARE(table.remove(key, only), named ? only : nullptr);
                if (named)
                    expected.remove(key);
            } else {
                QCOMPARE(table.value(key), expected.value(key));
            }
            QCOMPARE(table.size(), expected.size());
        }
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(table.value(it.key()), it.value());
        int visited = 0;
        table.forEach([&visited](MediaKeyTable::Item *) { ++visited; });
        QCOMPARE(visited, expected.size());
        table.clear();
        QCOMPARE(table.size(), 0);
        QVERIFY(!table.value(expected.isEmpty() ? 0 : expected.cbegin().key()));
        QVERIFY(!table.remove(1));
    }
};

QTEST_GUILESS_MAIN(TestMediaKeyTable)
#include "tst_mediakeytable.moc"
