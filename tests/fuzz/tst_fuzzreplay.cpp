// Every stored input of the fuzz targets (the faults they found and their
// seeds under tests/data/fuzz/<reader>/) goes through its reader again, so a
// fault stays fixed in every build, fuzzing or not.
#include "fuzzbodies.h"

#include <QDir>
#include <QtTest>

class TestFuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void replay_data();
    void replay();
};

void TestFuzzReplay::initTestCase()
{
    QVERIFY(QDir(QStringLiteral(LUMIVANTA_FUZZ_DATA "/fuzz")).exists());
}

void TestFuzzReplay::replay_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("path");
    const QDir root(QStringLiteral(LUMIVANTA_FUZZ_DATA "/fuzz"));
    for (const QString& reader : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir folder(root.filePath(reader));
        for (const QString& file : folder.entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(reader + QLatin1Char('/') + file)) << reader << folder.filePath(file);
    }
}

void TestFuzzReplay::replay()
{
    QFETCH(QString, reader);
    QFETCH(QString, path);
    const FuzzBodies::Body body = FuzzBodies::find(reader);
    QVERIFY2(body, qPrintable(QStringLiteral("tests/data/fuzz/%1 names no reader").arg(reader)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A fault aborts the program with the reader's report; getting here is the pass.
    FuzzBodies::run(body, file.readAll());
}

// The database reader meets stored pictures, which need the GUI application
// the program has.
QTEST_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
