/*
 * Checks the item for one local file, the list that holds such items and the view that sorts and
 * filters the list. Items are built by a small helper from a path, a time and a size, or by
 * FileItem::fromLocalFile from a real file, and go by pointer into a FileItemList, which a
 * SortedFileItemList takes as its source. The tests read order and filtering only through the
 * view, while rows are added and removed on the list beneath it.
 */
#include "media/fileitem.h"
#include "media/fileitemlist.h"
#include "media/sortedfileitemlist.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

FileItem* fileItem(const QString& path, qint64 msecs, qint64 size)
{
    // The caller gets a bare pointer: tests either hold it in a unique_ptr or append it to a list.
    auto* item = new FileItem;
    item->update_fileDate(QDateTime::fromMSecsSinceEpoch(msecs));
    item->update_filename(path);
    item->update_fileSize(size);
    return item;
}

QStringList namesOf(const SortedFileItemList& view)
{
    QStringList names;
    for (int i = 0; i < view.rowCount(); ++i)
        names << view.get(i)->readableName();
    return names;
}

} // namespace

// One local file, the list of them and its sorted view.
class TestFileItem : public QObject
{
    Q_OBJECT

private slots:
    void readableNameFollowsThePath()
    {
        FileItem item;
        QSignalSpy names(&item, &FileItem::readableNameChanged);
        QSignalSpy paths(&item, &FileItem::filenameChanged);
        item.update_filename("/data/Documents/clip.MP4");
        QCOMPARE(item.readableName(), QStringLiteral("clip.MP4"));
        item.update_filename("/data/Documents/clip.MP4");
        // The second update sets the same path, so neither signal may come again.
        QCOMPARE(paths.count(), 1);
        QCOMPARE(names.count(), 1);
    }

    // Stored thumbnails are found again only while the key stays exactly so.
    void keyFoldsNameCreationAndSize()
    {
        std::unique_ptr<FileItem> item(fileItem("/anywhere/a.jpg", 0, 0));
        // The fixed number pins the formula itself; comparing items with each other would still
        // pass if every key changed alike.
        QCOMPARE(item->hashKey(), 3475081535u);
        // The folder plays no part; name, time and size do.
        std::unique_ptr<FileItem> moved(fileItem("/elsewhere/a.jpg", 0, 0));
        QCOMPARE(moved->hashKey(), item->hashKey());
        std::unique_ptr<FileItem> later(fileItem("/anywhere/a.jpg", 1, 0));
        std::unique_ptr<FileItem> larger(fileItem("/anywhere/a.jpg", 0, 1));
        QVERIFY(later->hashKey() != item->hashKey());
        QVERIFY(larger->hashKey() != item->hashKey());
    }

    // The one way a file becomes an item: the same key whoever builds it.
    void aLocalFileIsDescribedByItsCreation()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("GOPR0001.JPG");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1234, 'j'));
        file.close();
        // A download is written to long after its file was made.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // An hour's distance keeps the two times apart even on file systems with coarse time
        // stamps, so the check below can tell creation from modification.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        file.close();

        const QFileInfo info(path);
        std::unique_ptr<FileItem> item(FileItem::fromLocalFile(info));
        QCOMPARE(item->filename(), info.absoluteFilePath());
        QCOMPARE(item->readableName(), QStringLiteral("GOPR0001.JPG"));
        QCOMPARE(item->fileSize(), 1234);
        QCOMPARE(item->fileDate(), FileItem::creationTime(info));
        QVERIFY(item->fileDate() != info.lastModified());
        // A fresh QFileInfo reads the file again, so the key cannot rest on values kept in the
        // first one.
        std::unique_ptr<FileItem> again(FileItem::fromLocalFile(QFileInfo(path)));
        QCOMPARE(again->hashKey(), item->hashKey());
    }

    void partialDownloadsAreKnownByTheirSuffix()
    {
        QVERIFY(FileItem::isPartialDownload("GOPR0001.MP4.part"));
        // Case is ignored, but the dot is needed: a file simply named "part" does not count.
        QVERIFY(FileItem::isPartialDownload("GOPR0001.JPG.PART"));
        QVERIFY(!FileItem::isPartialDownload("GOPR0001.MP4"));
        QVERIFY(!FileItem::isPartialDownload("part"));
    }

    // A thumbnail is held at the grid's size, however large it came.
    void iconsAreHeldAtTheGridsSize()
    {
        FileItem item;
        QImage large(4000, 3000, QImage::Format_RGB32);
        large.fill(Qt::blue);
        QVERIFY(item.update_icon(large));
        // The height sets the scale here: 4000 x 100 / 3000 gives 133.
        QCOMPARE(item.icon().size(), QSize(133, 100));
        // The same picture again counts as no change, although what is held is the scaled copy
        // rather than the image passed in.
        QVERIFY(!item.update_icon(large));
        QImage small(16, 12, QImage::Format_RGB32);
        small.fill(Qt::red);
        QVERIFY(item.update_icon(small));
        // An image below the grid's size is kept as it came, not enlarged.
        QCOMPARE(item.icon(), small);
    }

    void listModelIsConsistent()
    {
        FileItemList list;
        // The testers listen to the models' signals, so they have to be attached before the source
        // is set and rows are added.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        SortedFileItemList view;
        QAbstractItemModelTester viewTester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.setSourceModel(&list);
        list.append(fileItem("/f/b.jpg", 10, 5));
        list.append(fileItem("/f/a.jpg", 20, 5));
        // No sort was asked for, so this also fixes the default: by name, ascending.
        QCOMPARE(namesOf(view), (QStringList{ "a.jpg", "b.jpg" }));
        // Row 0 of the list is b.jpg, though the view shows it second; removing it must leave
        // a.jpg.
        list.at(0)->set_checked(true);
        list.remove(0);
        QCOMPARE(namesOf(view), QStringList{ "a.jpg" });
        list.clear();
        QCOMPARE(view.rowCount(), 0);
    }

    void sortingFollowsTheChainOfKeys_data()
    {
        QTest::addColumn<int>("sortType");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        // Source order: b.jpg, a.jpg (both at 100, 10 bytes), clip.avi (100,
        // 10 bytes), noext (100, 10 bytes), big.mp4 (50, 99 bytes).
        QTest::newRow("name ascending") << int(SortedFileItemList::ST_Name) << true
                                        << QStringList{ "a.jpg", "b.jpg", "big.mp4", "clip.avi", "noext" };
        // Equal dates fall to size, then suffix; equal in all keeps source order.
        QTest::newRow("date ascending") << int(SortedFileItemList::ST_Date) << true
                                        << QStringList{ "big.mp4", "noext", "clip.avi", "b.jpg", "a.jpg" };
        // Not a mirror of the ascending row: date and suffix turn round, but b.jpg and a.jpg,
        // equal in all keys, still keep source order.
        QTest::newRow("date descending, newest first") << int(SortedFileItemList::ST_Date) << false
                                                       << QStringList{ "b.jpg", "a.jpg", "clip.avi", "noext", "big.mp4" };
        QTest::newRow("size ascending") << int(SortedFileItemList::ST_Size) << true
                                        << QStringList{ "noext", "clip.avi", "b.jpg", "a.jpg", "big.mp4" };
        QTest::newRow("type ascending: no suffix first") << int(SortedFileItemList::ST_Type) << true
                                                         << QStringList{ "noext", "clip.avi", "b.jpg", "a.jpg", "big.mp4" };
    }
    void sortingFollowsTheChainOfKeys()
    {
        QFETCH(int, sortType);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        FileItemList list;
        list.append(fileItem("/f/b.jpg", 100, 10));
        list.append(fileItem("/f/a.jpg", 100, 10));
        list.append(fileItem("/f/clip.avi", 100, 10));
        list.append(fileItem("/f/noext", 100, 10));
        list.append(fileItem("/f/big.mp4", 50, 99));
        SortedFileItemList view;
        view.setSourceModel(&list);
        QSignalSpy types(&view, &SortedFileItemList::sortTypeChanged);
        QSignalSpy directions(&view, &SortedFileItemList::sortAscendingChanged);
        view.sortBy(SortedFileItemList::SortType(sortType), ascending);
        QCOMPARE(namesOf(view), expected);
        // sortBy sets type and direction without announcing them through the property signals,
        // even in rows that do change the order.
        QCOMPARE(types.count() + directions.count(), 0);
    }

    void filterMatchesPartOfTheNameInAnyCase()
    {
        FileItemList list;
        list.append(fileItem("/f/gopr0001.jpg", 1, 1));
        list.append(fileItem("/f/IMG_0002.JPG", 2, 1));
        SortedFileItemList view;
        view.setSourceModel(&list);
        view.set_searchPattern("GOPR");
        QCOMPARE(namesOf(view), QStringList{ "gopr0001.jpg" });
        view.set_searchPattern(QString());
        QCOMPARE(view.rowCount(), 2);
        // Two rows are shown, so -1 and 2 are the first positions outside on either side.
        QCOMPARE(view.get(-1), nullptr);
        QCOMPARE(view.get(2), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestFileItem)
#include "tst_fileitem.moc"
