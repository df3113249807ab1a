#include "platform/ios/iosgallerysaver.h"
#include "platform/ios/photolibrary.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class RefusingLibrary : public PhotoLibrary
{
public:
    bool addFile(const QString &, bool) override { return false; }
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

class TestPhotoLibrary : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { PhotoLibraryBackend::select(nullptr); }

    void savesIntoTheAlbumFolder_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("isVideo");
        QTest::addColumn<bool>("sourceExists");
        QTest::addColumn<QStringList>("alreadyInAlbum");
        QTest::addColumn<bool>("albumBlocked");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QStringList>("albumAfter");

        QTest::newRow("photo") << "GOPR0001.JPG" << false << true << QStringList() << false << false
                               << QStringList{"Pictures/Ostravel/GOPR0001.JPG"};
        QTest::newRow("video") << "GOPR0002.MP4" << true << true << QStringList() << false << false
                               << QStringList{"Videos/Ostravel/GOPR0002.MP4"};
        QTest::newRow("raw photo passed as video") << "GOPR0003.GPR" << true << true << QStringList() << false
                                                   << true << QStringList();
        QTest::newRow("missing file") << "GOPR0004.JPG" << false << false << QStringList() << false << true
                                      << QStringList();
        QTest::newRow("name clash")
            << "GOPR0005.JPG" << false << true
            << QStringList{"Pictures/Ostravel/GOPR0005.JPG", "Pictures/Ostravel/GOPR0005 (1).JPG"} << false << false
            << QStringList{"Pictures/Ostravel/GOPR0005 (1).JPG", "Pictures/Ostravel/GOPR0005 (2).JPG",
                           "Pictures/Ostravel/GOPR0005.JPG"};
        QTest::newRow("album cannot be made") << "GOPR0006.JPG" << false << true << QStringList() << true << true
                                              << QStringList();
    }
    void savesIntoTheAlbumFolder()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, isVideo);
        QFETCH(bool, sourceExists);
        QFETCH(QStringList, alreadyInAlbum);
        QFETCH(bool, albumBlocked);
        QFETCH(bool, error);
        QFETCH(QStringList, albumAfter);

        QTemporaryDir dir;
        const QString source = dir.filePath("download/" + fileName);
        const QByteArray contents = QByteArray(3 * 1024 * 1024 + 17, 'x') + fileName.toLatin1();
        if (sourceExists)
            writeFile(source, contents);
        for (const QString &existing : alreadyInAlbum)
            writeFile(dir.filePath(existing), "older");
        if (albumBlocked)
            writeFile(dir.filePath("Pictures/Ostravel"), "a file where the album folder belongs");
        FolderPhotoLibrary library(dir.filePath("Pictures"), dir.filePath("Videos"));
        PhotoLibraryBackend::select(&library);

        IOSGallerySaver saver;
        QSignalSpy finished(&saver, &IOSGallerySaver::finished);
        saver.saveFile(source, isVideo);
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(5000));
        QTest::qWait(20);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), error);
        QCOMPARE(finished.first().at(1).toString(), source);

        QStringList inLibrary;
        for (const QString &folder : {QStringLiteral("Pictures/Ostravel"), QStringLiteral("Videos/Ostravel")}) {
            const QDir album(dir.filePath(folder));
            for (const QString &name : album.entryList(QDir::Files | QDir::Hidden))
                inLibrary << folder + "/" + name;
        }
        inLibrary.sort();
        QCOMPARE(inLibrary, albumAfter);
        for (const QString &existing : alreadyInAlbum)
            QCOMPARE(readAll(dir.filePath(existing)), QByteArray("older"));
        const QStringList added = QSet<QString>(albumAfter.begin(), albumAfter.end())
                                      .subtract(QSet<QString>(alreadyInAlbum.begin(), alreadyInAlbum.end()))
                                      .values();
        QCOMPARE(added.size(), error ? 0 : 1);
        if (!error)
            QCOMPARE(readAll(dir.filePath(added.first())), contents);
        QCOMPARE(QFileInfo::exists(source), sourceExists);
    }

    void refusalAnswersOnceWithTheGivenPath()
    {
        RefusingLibrary library;
        PhotoLibraryBackend::select(&library);
        IOSGallerySaver saver;
        QSignalSpy finished(&saver, &IOSGallerySaver::finished);
        saver.saveFile(QStringLiteral("/some/where/GOPR0007.JPG"), false);
        QVERIFY(finished.wait(5000));
        QTest::qWait(20);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(finished.first().at(1).toString(), QStringLiteral("/some/where/GOPR0007.JPG"));
    }

    void videoSuffixesAreRecognisedWithoutCase()
    {
        QVERIFY(FolderPhotoLibrary::isKnownVideoSuffix(QStringLiteral("MP4")));
        QVERIFY(FolderPhotoLibrary::isKnownVideoSuffix(QStringLiteral("mov")));
        QVERIFY(!FolderPhotoLibrary::isKnownVideoSuffix(QStringLiteral("GPR")));
        QVERIFY(!FolderPhotoLibrary::isKnownVideoSuffix(QStringLiteral("LRV")));
        QVERIFY(!FolderPhotoLibrary::isKnownVideoSuffix(QString()));
    }
};

QTEST_MAIN(TestPhotoLibrary)
#include "tst_photolibrary.moc"
