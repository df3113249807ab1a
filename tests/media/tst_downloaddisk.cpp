/*
 * Runs the placing and committing steps of a download against real files in one temporary folder
 * and checks the names, bytes and outcomes they leave. Each case writes the files that already
 * stand there, calls run, placeLater or commit, and then reads the folder back. The folder is
 * shared by the whole class, so init empties it before each case. commit answers through a
 * callback on a context object, so the cases using it must turn the event loop, or wait for the
 * workers, before they look.
 */
#include "media/downloaddisk.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

// The disk's part of a finished download: what stands in the folder after
// it, and how its outcome comes back.
class TestDownloadDisk : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

    // A failed check here ends only this helper; Qt Test marks the case as failed, but the calling
    // test runs on with whatever was written.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    DownloadDisk::Job job(bool openFile)
    {
        const QString partial = path("GOPR0001.JPG.lumivanta.part");
        // With openFile false the descriptor is -1, which no sync can accept; that is how the
        // failure row is driven. Otherwise the partial file must already exist, since it is opened
        // without O_CREAT.
        return { openFile ? ::open(QFile::encodeName(partial).constData(), O_RDONLY | O_CLOEXEC) : -1, partial,
                 dir.path(), "GOPR0001", "JPG" };
    }

private slots:
    void init()
    {
        // Qt Test calls this before each data row too, so files of an earlier row cannot take a
        // name the next row expects to be free.
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(path(name));
    }

    void commitsUnderAFreeName_data()
    {
        QTest::addColumn<QStringList>("standing");
        QTest::addColumn<bool>("openFile");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free name") << QStringList() << true << "GOPR0001.JPG";
        // GOPR0001.JPG stands, so numbering starts at _0. In the next row _0 is held by its
        // partial file alone, so the search goes on to _1.
        QTest::newRow("name taken by a file") << QStringList { "GOPR0001.JPG" } << true << "GOPR0001_0.JPG";
        // Another download of the same name is still being written.
        QTest::newRow("name kept by a partial file") << QStringList { "GOPR0001_0.JPG.lumivanta.part", "GOPR0001.JPG" } << true
                                                     << "GOPR0001_1.JPG";
        // A null expected name marks the row in which the commit has to fail.
        QTest::newRow("file that cannot be synced") << QStringList() << false << QString();
    }

    void commitsUnderAFreeName()
    {
        QFETCH(QStringList, standing);
        QFETCH(bool, openFile);
        QFETCH(QString, expected);
        for (const QString &name : standing)
            writeFile(name, "other");
        writeFile("GOPR0001.JPG.lumivanta.part", "photo");
        const DownloadDisk::Outcome outcome = DownloadDisk::run(job(openFile));
        // The partial name has to be gone on both roads, by renaming or by removal.
        QVERIFY(!QFile::exists(path("GOPR0001.JPG.lumivanta.part")));
        if (expected.isEmpty()) {
            QVERIFY(!outcome.writeError.isEmpty());
            QVERIFY(outcome.path.isEmpty());
            // No half-made copy may be left under a final name: with nothing standing beforehand
            // the folder has to be empty.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), standing.size());
            return;
        }
        QVERIFY(outcome.writeError.isEmpty());
        QCOMPARE(outcome.path, path(expected));
        QVERIFY(outcome.folderSynced);
        QFile copy(outcome.path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("photo"));
        for (const QString &name : standing) {
            QFile kept(path(name));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("other"));
        }
    }

    // A partial file takes the first final name that is free with its
    // partial name; it is made exclusively, never over another's.
    void placesUnderAFreeName_data()
    {
        QTest::addColumn<QStringList>("standing");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free name") << QStringList() << QString() << "GOPR0001.JPG.lumivanta.part";
        QTest::newRow("final name taken") << QStringList { "GOPR0001.JPG" } << QString() << "GOPR0001_0.JPG.lumivanta.part";
        QTest::newRow("partial name taken") << QStringList { "GOPR0001.JPG.lumivanta.part" } << QString()
                                            << "GOPR0001_0.JPG.lumivanta.part";
        QTest::newRow("missing folder") << QStringList() << "missing" << QString();
    }

    void placesUnderAFreeName()
    {
        QFETCH(QStringList, standing);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        for (const QString &name : standing)
            writeFile(name, "other");
        const QString where = folder.isEmpty() ? dir.path() : path(folder);
        // result() is asked for without turning the event loop, so placing must be able to finish
        // without it.
        const DownloadDisk::Placement placement = DownloadDisk::placeLater(where, "GOPR0001", "JPG").result();
        if (expected.isEmpty()) {
            QVERIFY(!placement.placed());
            QVERIFY(!placement.error.isEmpty());
            return;
        }
        QVERIFY(placement.placed());
        QCOMPARE(placement.partialPath, path(expected));
        // Had a taken name been handed out, the size would be the 5 bytes of "other".
        QCOMPARE(QFileInfo(placement.partialPath).size(), qint64(0));
        for (const QString &name : standing) {
            QFile kept(path(name));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("other"));
        }
    }

    // Files committed together into one folder, more than there are
    // workers, each end under their own name with the folder synced.
    void manyCommitsIntoOneFolder()
    {
        QObject context;
        // A plain int is enough, because the callbacks run on the thread of the context, which is
        // this one.
        int done = 0;
        QList<std::shared_ptr<DownloadDisk::Outcome>> outcomes;
        constexpr int Files = 40;
        for (int i = 0; i < Files; ++i) {
            const QString name = QString("GOPR%1").arg(i, 4, 10, QLatin1Char('0'));
            writeFile(name + ".JPG.lumivanta.part", name.toLatin1());
            outcomes << DownloadDisk::commit({ ::open(QFile::encodeName(path(name + ".JPG.lumivanta.part")).constData(),
                                                      O_RDONLY | O_CLOEXEC),
                                               path(name + ".JPG.lumivanta.part"), dir.path(), name, "JPG" },
                                             &context, [&done] { ++done; });
        }
        // The callbacks are delivered by this thread's event loop, which this macro turns while it
        // waits; a plain loop would never see the count rise.
        QTRY_COMPARE(done, Files);
        for (int i = 0; i < Files; ++i) {
            const QString name = QString("GOPR%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
            QCOMPARE(outcomes.at(i)->path, path(name));
            QVERIFY(outcomes.at(i)->folderSynced);
            QVERIFY(QFile::exists(path(name)));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), Files);
    }

    // The outcome is read on the caller's thread, after the worker's steps;
    // a context that went meanwhile gets nothing.
    void outcomeComesBackToItsContext()
    {
        writeFile("GOPR0001.JPG.lumivanta.part", "photo");
        QObject context;
        QThread *doneOn = nullptr;
        const auto outcome = DownloadDisk::commit(job(true), &context, [&doneOn] { doneOn = QThread::currentThread(); });
        QTRY_VERIFY(doneOn);
        QCOMPARE(doneOn, QThread::currentThread());
        QCOMPARE(outcome->path, path("GOPR0001.JPG"));

        writeFile("GOPR0002.JPG.lumivanta.part", "photo");
        auto *gone = new QObject;
        bool ran = false;
        DownloadDisk::commit({ ::open(QFile::encodeName(path("GOPR0002.JPG.lumivanta.part")).constData(), O_RDONLY | O_CLOEXEC),
                                path("GOPR0002.JPG.lumivanta.part"), dir.path(), "GOPR0002", "JPG" },
                              gone, [&ran] { ran = true; });
        // The order matters: the worker's steps end first, while this thread's event loop stands
        // still, so the callback can only be waiting when its context is deleted. processEvents
        // would then deliver it if it had survived.
        DownloadDisk::waitForAll();
        delete gone;
        QCoreApplication::processEvents();
        QVERIFY(!ran);
        // Losing the context drops only the callback; the rename itself is still carried out.
        QVERIFY(QFile::exists(path("GOPR0002.JPG")));
    }
};

QTEST_GUILESS_MAIN(TestDownloadDisk)
#include "tst_downloaddisk.moc"
