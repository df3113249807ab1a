#include "mediarig.h"

#include "media/gopromediaitem.h"
#include "media/gopromediamanager.h"
#include "media/sortedmediaitemmodel.h"

#include <QAbstractItemModelTester>
#include <QDirIterator>

#include <cstdio>
#include <ctime>

namespace {

struct Listed
{
    QString name;
    qint64 size;
    int type;
};

QByteArray folderList(const QByteArray &files)
{
    return "{\"media\":[{\"d\":\"100GOPRO\",\"fs\":[" + files + "]}]}";
}

} // namespace

Q_DECLARE_METATYPE(QList<qint64>)

class TestGoProMediaList : public QObject
{
    Q_OBJECT

    std::unique_ptr<GoProHero4Camera> m_camera;
    GoProMediaManager *m_manager = nullptr;

    AppConstants::CommandResult parse(const QByteArray &json)
    {
        return m_manager->parseMediaList(json, CommandCallback(), false);
    }

private slots:
    void init()
    {
        m_camera.reset(new GoProHero4Camera("cam", CameraModel::GoPro_Hero_4, nullptr));
        m_camera->update_isTemporaryCamera(true);
        m_camera->update_ip("127.0.0.1");
        m_manager = qobject_cast<GoProMediaManager *>(m_camera->ensureMediaManager());
        QVERIFY(m_manager);
    }

    void cleanup() { m_camera.reset(); }

    // Every shape of the camera's list: single files, groups with numbers as
    // text or as JSON numbers, chapters past 4 GB, and entries to skip.
    void replyTable_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("sizes");

        QTest::newRow("single files as text")
            << folderList(R"({"n":"GOPR0001.JPG","s":"7","mod":"0"},{"n":"GOPR0002.MP4","s":"1048576","mod":"60","ls":"-1"})")
            << 0 << QStringList{"GOPR0001.JPG", "GOPR0002.MP4"} << QList<qint64>{7, 1048576};
        QTest::newRow("single files as numbers")
            << folderList(R"({"n":"GOPR0001.JPG","s":7,"mod":0},{"n":"GOPR0002.MP4","s":1048576,"mod":60,"ls":-1})")
            << 0 << QStringList{"GOPR0001.JPG", "GOPR0002.MP4"} << QList<qint64>{7, 1048576};
        QTest::newRow("chapters past 4 GB")
            << folderList(R"({"n":"GOPR0003.MP4","s":"4500000000","mod":"1","ls":"-1"},{"n":"GP010003.MP4","s":4400000000,"mod":"2"})")
            << 0 << QStringList{"GOPR0003.MP4", "GP010003.MP4"} << QList<qint64>{4500000000, 4400000000};
        QTest::newRow("burst, GP form")
            << folderList(R"({"n":"GP120001.JPG","g":"12","b":"1","l":"3","s":"10","mod":"5","t":"b"})")
            << 0 << QStringList{"GP120001.JPG", "GP120002.JPG", "GP120003.JPG"} << QList<qint64>{3, 3, 3};
        QTest::newRow("time-lapse, G form, numbers")
            << folderList(R"({"n":"G0120001.JPG","g":12,"b":1,"l":3,"s":30,"mod":5,"t":"t"})")
            << 0 << QStringList{"G0120001.JPG", "G0120002.JPG", "G0120003.JPG"} << QList<qint64>{10, 10, 10};
        QTest::newRow("group of one")
            << folderList(R"({"n":"G0010005.JPG","g":"1","b":"5","l":"5","s":"7"})")
            << 0 << QStringList{"G0010005.JPG"} << QList<qint64>{7};
        QTest::newRow("numbers wider than their field")
            << folderList(R"({"n":"GP000001.JPG","g":"123","b":"12345","l":"12345","s":"9"})")
            << 0 << QStringList{"GP12312345.JPG"} << QList<qint64>{9};
        QTest::newRow("first after last") << folderList(R"({"n":"G0010001.JPG","g":"1","b":"5","l":"4","s":"7"})")
                                          << 0 << QStringList{} << QList<qint64>{};
        QTest::newRow("absurd group") << folderList(R"({"n":"G0010001.JPG","g":"1","b":"1","l":"2147483647","s":"7"})")
                                      << 0 << QStringList{} << QList<qint64>{};
        QTest::newRow("group spanning 64 bits")
            << folderList(R"({"n":"G0010001.JPG","g":"1","b":"-9000000000000000000","l":"9000000000000000000"})")
            << 0 << QStringList{} << QList<qint64>{};
        QTest::newRow("number too large for 64 bits")
            << folderList(R"({"n":"G0010001.JPG","g":1,"b":1,"l":1e300,"s":1e300})") << 0 << QStringList{}
            << QList<qint64>{};
        QTest::newRow("entry without name") << folderList(R"({"s":"7"},{"n":"","s":"1","ls":"1"})") << 0
                                            << QStringList{} << QList<qint64>{};
        QTest::newRow("control character in name")
            << folderList(R"({"n":"GOPR\n0001.JPG","s":"1"},{"n":"GOPR0002.JPG","s":"2"})") << 0
            << QStringList{"GOPR0002.JPG"} << QList<qint64>{2};
        QTest::newRow("climbing name is listed as sent")
            << folderList(R"({"n":"../../x.JPG","s":"1"})") << 0 << QStringList{"../../x.JPG"} << QList<qint64>{1};
        QTest::newRow("no media key") << QByteArray(R"({"id":"1"})") << 0 << QStringList{} << QList<qint64>{};
        QTest::newRow("media not an array") << QByteArray(R"({"media":{"d":"x"}})") << 0 << QStringList{}
                                            << QList<qint64>{};
        QTest::newRow("files not an array") << QByteArray(R"({"media":[{"d":"100GOPRO","fs":"x"}]})") << 0
                                            << QStringList{} << QList<qint64>{};
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << 1 << QStringList{} << QList<qint64>{};
        QTest::newRow("cut short") << folderList(R"({"n":"GOPR0001.JPG")").left(30) << 1 << QStringList{}
                                   << QList<qint64>{};
        QTest::newRow("empty") << QByteArray() << 1 << QStringList{} << QList<qint64>{};
    }

    void replyTable()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, result);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, sizes);
        QAbstractItemModelTester tester(m_camera->mediaItems());
        QCOMPARE(int(parse(json)), result);
        QStringList listed;
        QList<qint64> listedSizes;
        for (MediaItem *item : m_camera->mediaItems()->items()) {
            listed << item->getReadablename(false);
            listedSizes << item->fileSize();
            QCOMPARE(qobject_cast<AbstractFileDirMediaItem *>(item)->directory(), QString("100GOPRO"));
        }
        QCOMPARE(listed, names);
        QCOMPARE(listedSizes, sizes);
        QCOMPARE(m_manager->itemCount(), names.size());
    }

    void itemsKnowTheirTypeNameKeyAndUrl()
    {
        QVERIFY(parse(folderList(R"({"n":"GOPR0001.JPG","s":"0","mod":"0"},{"n":"GOPR0002.MP4","s":"1048576","mod":"0"},)"
                                 R"({"n":"GOPR0003.lrv","s":"1"},{"n":"A B#?.thm","s":"1"},{"n":"X.GPR","s":"1"},{"n":"Y.DAT","s":"1"},)"
                                 R"({"n":"A%2.JPG","s":"2097152"})"))
                == AppConstants::CR_Success);
        const QList<MediaItem *> &items = m_camera->mediaItems()->items();
        QCOMPARE(items.size(), 7);
        QList<int> types;
        for (MediaItem *item : items)
            types << int(item->mediaType());
        QCOMPARE(types, (QList<int>{0, 1, 1, 1, 0, 2, 0}));
        auto *first = qobject_cast<GoProMediaItem *>(items.at(0));
        QCOMPARE(first->hashKey(), 1463007884u);
        QCOMPARE(first->dateTime(), QDateTime::fromMSecsSinceEpoch(0));
        QCOMPARE(first->readableName(), QString("GOPR0001.JPG"));
        QCOMPARE(items.at(1)->readableName(), QString("GOPR0002.MP4 (1.00 MB)"));
        QCOMPARE(items.at(1)->getReadablename(true), QString("GOPR0002.MP4 (1.00 MB)"));
        // A name is not a format: its own "%2" stays.
        QCOMPARE(items.at(6)->readableName(), QString("A%2.JPG (2.00 MB)"));
        QCOMPARE(items.at(1)->getUrl(), QString("http://127.0.0.1:80/videos/DCIM/100GOPRO/GOPR0002.MP4"));
        // Names are outside input: each travels as one encoded path segment.
        QCOMPARE(items.at(3)->getUrl(), QString("http://127.0.0.1:80/videos/DCIM/100GOPRO/A%20B%23%3F.thm"));
        QCOMPARE(m_manager->thumbnailUrl(qobject_cast<AbstractFileDirMediaItem *>(items.at(3))),
                 QString("http://127.0.0.1:80/gp/gpMediaMetadata?p=100GOPRO/A%20B%23%3F.thm"));

        // The queue's clone is of the same kind and finds the listed item.
        std::unique_ptr<MediaItem> copy(items.at(1)->clone(nullptr));
        QVERIFY(qobject_cast<GoProMediaItem *>(copy.get()));
        QCOMPARE(copy->hashKey(), items.at(1)->hashKey());
        QCOMPARE(copy->getUrl(), items.at(1)->getUrl());
        m_camera->mediaItems()->remove(copy.get());
        QCOMPARE(m_camera->mediaItems()->count(), 6);
    }

    // The size shown in a readable name: the float of the size in megabytes,
    // two decimals rounded half up; numbers may come as text in any form
    // QString reads, or as JSON numbers.
    void sizeInTheReadableName_data()
    {
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one byte") << QByteArray(R"("1")") << "0.00";
        QTest::newRow("just under a hundredth") << QByteArray(R"("5242")") << "0.00";
        QTest::newRow("just over half of it") << QByteArray(R"("5243")") << "0.01";
        QTest::newRow("exactly halfway rounds up") << QByteArray(R"("131072")") << "0.13";
        QTest::newRow("a byte short of a megabyte") << QByteArray(R"("1048575")") << "1.00";
        QTest::newRow("photo") << QByteArray(R"("2500000")") << "2.38";
        QTest::newRow("beyond the float's precision") << QByteArray(R"("16777217")") << "16.00";
        QTest::newRow("chapter past 4 GB") << QByteArray(R"("4500000000")") << "4291.53";
        QTest::newRow("as a JSON number") << QByteArray("4500000000") << "4291.53";
        QTest::newRow("largest 64-bit size") << QByteArray(R"("9223372036854775807")") << "8796093022208.00";
        QTest::newRow("leading zeros") << QByteArray(R"("00001048576")") << "1.00";
        QTest::newRow("spaces around") << QByteArray(R"(" 1048576 ")") << "1.00";
        QTest::newRow("plus sign") << QByteArray(R"("+1048576")") << "1.00";
        QTest::newRow("trailing text reads as no size") << QByteArray(R"("1048576x")") << QString();
        QTest::newRow("too large reads as no size") << QByteArray(R"("99999999999999999999")") << QString();
        QTest::newRow("negative") << QByteArray(R"("-1048576")") << QString();
        QTest::newRow("zero") << QByteArray(R"("0")") << QString();
    }

    void sizeInTheReadableName()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, shown);
        QCOMPARE(parse(folderList(R"({"n":"GOPR0001.JPG","s":)" + size + "}")), AppConstants::CR_Success);
        QCOMPARE(m_camera->mediaItems()->count(), 1);
        QCOMPARE(m_camera->mediaItems()->at(0)->readableName(),
                 shown.isEmpty() ? QString("GOPR0001.JPG") : "GOPR0001.JPG (" + shown + " MB)");
    }

    // The key table holds plain pointers: an item that ends by any road
    // leaves it, and items that outlive their manager end without it.
    void keyTableFollowsItsItems()
    {
        QCOMPARE(parse(folderList(R"({"n":"A.JPG","s":"1"},{"n":"B.JPG","s":"1"},{"n":"A.JPG","s":"1"})")),
                 AppConstants::CR_Success);
        MediaItemModel *list = m_camera->mediaItems();
        auto *first = qobject_cast<AbstractFileDirMediaItem *>(list->at(0));
        auto *other = qobject_cast<AbstractFileDirMediaItem *>(list->at(1));
        auto *second = qobject_cast<AbstractFileDirMediaItem *>(list->at(2));
        const uint key = first->hashKey();
        const uint otherKey = other->hashKey();
        QCOMPARE(second->hashKey(), key);
        // The later file of a key takes its place.
        QCOMPARE(m_manager->itemForKey(key), second);
        QCOMPARE(m_manager->itemCount(), 2);
        delete first;
        QCOMPARE(m_manager->itemForKey(key), second);
        delete second;
        QVERIFY(!m_manager->itemForKey(key));
        QCOMPARE(m_manager->itemForKey(otherKey), other);
        list->remove(other);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_manager->itemForKey(otherKey));
        QCOMPARE(m_manager->itemCount(), 0);

        // Cleared, then the items go.
        QCOMPARE(parse(folderList(R"({"n":"A.JPG","s":"1"})")), AppConstants::CR_Success);
        m_manager->clear();
        QCOMPARE(m_manager->itemCount(), 0);
        list->clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The manager goes first.
        auto *lone = new GoProMediaManager(m_camera.get(), nullptr);
        QCOMPARE(lone->parseMediaList(folderList(R"({"n":"C.JPG","s":"1"})"), CommandCallback(), false),
                 AppConstants::CR_Success);
        QCOMPARE(list->count(), 1);
        delete lone;
        list->clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Without a camera nothing is listed and nothing stays in the table.
        GoProMediaManager orphan(nullptr, nullptr);
        QCOMPARE(orphan.parseMediaList(folderList(R"({"n":"D.JPG","s":"1"})"), CommandCallback(), false),
                 AppConstants::CR_Success);
        QCOMPARE(orphan.itemCount(), 0);
    }

    void rawTwinNames_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("twin");
        QTest::newRow("upper") << "GOPR0001.JPG" << "GOPR0001.GPR";
        QTest::newRow("lower") << "GOPR0001.jpg" << "GOPR0001.GPR";
        QTest::newRow("only the suffix") << "A.JPG.JPG" << "A.JPG.GPR";
        QTest::newRow("inside the name") << "A.JPGX" << "";
        QTest::newRow("other") << "GOPR0001.MP4" << "";
    }

    void rawTwinNames()
    {
        QFETCH(QString, photo);
        QFETCH(QString, twin);
        QCOMPARE(GoProMediaManager::rawTwinName(photo), twin);
    }

    // The camera's list as the driver receives it: text before the JSON, and a
    // second refresh that supersedes the first.
    void driverRefreshReadsFromTheFirstBrace()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "GOPR0001.JPG", SimCard::generatedBytes("a", 0, 100), 1000);
        rig.sim.card().addFile("100GOPRO", "G0010001.JPG", SimCard::generatedBytes("b", 0, 100), 1000);
        rig.sim.card().addFile("100GOPRO", "G0010002.JPG", SimCard::generatedBytes("c", 0, 100), 1000);
        rig.sim.card().setListStyle({true, "HTTP-ish noise {{ not yet"});
        QCOMPARE(rig.refresh(), 1);   // cut at the first brace, which is not JSON
        rig.sim.card().setListStyle({true, "noise before the list "});
        QCOMPARE(rig.refresh(), 0);
        QCOMPARE(rig.listedNames(), (QStringList{"G0010001.JPG", "G0010002.JPG", "GOPR0001.JPG"}));

        // Two refreshes in a row list the card once.
        rig.camera->refreshMediaItems([](AppConstants::CommandResult, const QString &, const QByteArray &) {}, false);
        QCOMPARE(rig.refresh(), 0);
        QTest::qWait(200);
        QCOMPARE(rig.listedNames().size(), 3);

        // A failed request leaves the list empty and says so.
        rig.sim.setFault("/gp/gpMediaList", SimFault::httpError(500));
        QCOMPARE(rig.refresh(), 1);
        QCOMPARE(rig.camera->mediaItems()->count(), 0);
    }

    // A camera removed while its 20-second list request runs is never touched
    // by the reply.
    void cameraRemovedDuringTheListRequest()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "GOPR0001.JPG", SimCard::generatedBytes("a", 0, 100), 1000);
        rig.sim.setFault("/gp/gpMediaList", SimFault::delay(500));
        bool called = false;
        rig.camera->refreshMediaItems([&called](AppConstants::CommandResult, const QString &, const QByteArray &) {
            called = true;
        }, true);
        QTRY_VERIFY(!rig.sim.requestsTo("/gp/gpMediaList").isEmpty());
        rig.camera.reset();
        QTest::qWait(900);
        QVERIFY(!called);
    }

    void deletionRemovesTheItemOnlyWhenTheCameraConfirms()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "GOPR0001.JPG", SimCard::generatedBytes("a", 0, 100), 1000);
        rig.sim.card().addFile("100GOPRO", "GOPR0002.JPG", SimCard::generatedBytes("b", 0, 100), 1000);
        QCOMPARE(rig.refresh(), 0);
        int result = -1;
        auto done = [&result](AppConstants::CommandResult r, const QString &, const QByteArray &) { result = int(r); };

        rig.sim.setFault("/gp/gpControl/command/storage/delete*", SimFault::httpError(500), "http");
        rig.camera->deleteMediaItem(rig.listed("GOPR0001.JPG"), done);
        QTRY_COMPARE(result, 1);
        QVERIFY(rig.listed("GOPR0001.JPG"));
        rig.sim.clearFaults();

        result = -1;
        const uint key = rig.listed("GOPR0001.JPG")->hashKey();
        rig.camera->deleteMediaItem(rig.listed("GOPR0001.JPG"), done);
        QTRY_COMPARE(result, 0);
        QCOMPARE(rig.listedNames(), QStringList{"GOPR0002.JPG"});
        QVERIFY(!rig.manager()->itemForKey(key));
        QVERIFY(!rig.sim.card().find("100GOPRO", "GOPR0001.JPG"));

        // The list is refreshed (its items freed) before the camera answers.
        result = -1;
        rig.sim.setFault("/gp/gpControl/command/storage/delete*", SimFault::delay(300), "http");
        rig.camera->deleteMediaItem(rig.listed("GOPR0002.JPG"), done);
        rig.camera->mediaItems()->clear();
        QTRY_COMPARE(result, 0);
        QVERIFY(!rig.sim.card().find("100GOPRO", "GOPR0002.JPG"));
    }

    // RAW twins of single photos, probed one at a time on a HERO6.
    void rawTwinsAreProbed()
    {
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::GoPro_Hero_6));
        SimCard &card = rig.sim.card();
        card.addFile("100GOPRO", "GOPR0001.JPG", SimCard::generatedBytes("a", 0, 100), 1000);
        card.addFile("100GOPRO", "GOPR0001.GPR", SimCard::generatedBytes("a", 0, 5000), 1000);
        card.addFile("100GOPRO", "GOPR0002.jpg", SimCard::generatedBytes("b", 0, 100), 1001);
        card.addFile("100GOPRO", "GOPR0002.GPR", SimCard::generatedBytes("b", 0, 5000), 1001);
        card.addFile("100GOPRO", "GOPR0003.JPG", SimCard::generatedBytes("c", 0, 100), 1002);
        card.addFile("100GOPRO", "GOPR0004.JPG", SimCard::generatedBytes("d", 0, 100), 1003);
        card.addFile("100GOPRO", "G0010001.JPG", SimCard::generatedBytes("e", 0, 100), 1004);
        card.addFile("100GOPRO", "G0010001.GPR", SimCard::generatedBytes("e", 0, 5000), 1004);
        // An error page long enough to pass for a file.
        rig.sim.setFileFault("100GOPRO", "GOPR0004.GPR", SimFault::httpError(500, QByteArray(3000, 'x')));
        QCOMPARE(rig.refresh(), 0);
        QTRY_COMPARE(rig.listedNames().size(), 7);
        QTest::qWait(300);
        QStringList names = rig.listedNames();
        QCOMPARE(names.mid(5), (QStringList{"GOPR0001.GPR", "GOPR0002.GPR"}));
        QCOMPARE(rig.listed("GOPR0001.GPR")->mediaType(), MediaItem::MT_Photo);
        QCOMPARE(rig.sim.requestsTo("/videos/DCIM/100GOPRO/G0010001.GPR").size(), 0);

        // A probe under way when the list is refreshed adds nothing to the new list.
        rig.sim.setFileFault("100GOPRO", "GOPR0001.GPR", SimFault::delay(400));
        rig.sim.clearRequests();
        QCOMPARE(rig.refresh(), 0);
        rig.sim.setFault("/gp/gpMediaList", SimFault::garbage("{\"media\":[]}"), "http");
        QCOMPARE(rig.refresh(), 0);
        QCOMPARE(rig.camera->mediaItems()->count(), 0);
        QTest::qWait(1200);
        QCOMPARE(rig.camera->mediaItems()->count(), 0);
        QCOMPARE(rig.sim.requestsTo("/videos/DCIM/100GOPRO/GOPR0001.GPR").size(), 1);
    }

    // Items keep the instant the camera sent and make the local date only when
    // asked: across both daylight-saving changes of a zone that has them, and
    // at the ends of the years where the instant is used as it is, each item
    // must show, key and sort as Qt's own local date of that instant does.
    void datesAcrossDaylightSavingChanges()
    {
        const QByteArray zone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        auto restore = qScopeGuard([&] {
            if (hadZone)
                qputenv("TZ", zone);
            else
                qunsetenv("TZ");
            tzset();
        });
        // 2026-03-29 01:00 UTC and 2026-10-25 01:00 UTC.
        const qint64 springForward = 1774746000;
        const qint64 fallBack = 1792890000;
        QCOMPARE(QDateTime::fromSecsSinceEpoch(springForward - 1).offsetFromUtc(), 3600);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(springForward).offsetFromUtc(), 7200);

        QList<qint64> seconds{ 0, -1, 4102444799, 4102444800 };
        for (qint64 change : { springForward, fallBack }) {
            for (qint64 s = change - 7200; s <= change + 7200; s += 900)
                seconds << s;
            seconds << change - 1 << change + 1;
        }
        QByteArray files;
        for (int i = seconds.size() - 1; i >= 0; --i) {
            files += (files.isEmpty() ? "" : ",") + QByteArray(R"({"n":"GOPR)") + QByteArray::number(1000 + i)
                + R"(.JPG","s":"1","mod":")" + QByteArray::number(seconds.at(i)) + "\"}";
        }
        QCOMPARE(parse(folderList(files)), AppConstants::CR_Success);
        QCOMPARE(m_camera->mediaItems()->count(), seconds.size());

        // The view sorts before any item was asked for its date.
        SortedMediaItemModel sorted;
        sorted.setSourceModel(m_camera->mediaItems());
        sorted.sortBy(SortedMediaItemModel::ST_Date, true);
        QList<qint64> order = seconds;
        std::sort(order.begin(), order.end());
        QList<qint64> shown;
        for (int row = 0; row < sorted.rowCount(); ++row)
            shown << sorted.get(row)->dateTime().toMSecsSinceEpoch() / 1000;
        QCOMPARE(shown, order);

        for (MediaItem *item : m_camera->mediaItems()->items()) {
            auto *fileItem = qobject_cast<AbstractFileDirMediaItem *>(item);
            const qint64 s = seconds.at(fileItem->filename().mid(4, 4).toInt() - 1000);
            const QDateTime expected = QDateTime::fromMSecsSinceEpoch(s * 1000);
            QCOMPARE(item->dateTime(), expected);
            QCOMPARE(item->dateTime().timeSpec(), Qt::LocalTime);
            QCOMPARE(item->dateTime().offsetFromUtc(), expected.offsetFromUtc());
            QCOMPARE(item->getInformationText().section('\n', 1, 1), "Date: " + expected.toString(Qt::TextDate));
            QCOMPARE(item->epochMSecs(), expected.toMSecsSinceEpoch());
            QCOMPARE(item->hashKey(),
                     MediaItem::combinedKey({ fileItem->filename(), "100GOPRO",
                                              QString::number(expected.toMSecsSinceEpoch()), "1", "0" }));
            QCOMPARE(m_manager->itemForKey(item->hashKey()), fileItem);
            // A date set later is not answered from the instant kept before.
            const QDateTime later = expected.addSecs(3600);
            QVERIFY(item->update_dateTime(later));
            QCOMPARE(item->epochMSecs(), later.toMSecsSinceEpoch());
            QVERIFY(!item->update_dateTime(later));
        }
    }

    // Replies no test here was written for: every file of the folder named by
    // LUMIVANTA_MEDIA_LISTS, read as a camera sends it.
    void mediaListsFromTheEnvironment()
    {
        const QString folder = qEnvironmentVariable("LUMIVANTA_MEDIA_LISTS");
        if (folder.isEmpty())
            QSKIP("LUMIVANTA_MEDIA_LISTS names no folder");
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (files.hasNext())
            paths << files.next();
        paths.sort();
        QVERIFY2(!paths.isEmpty(), "the folder holds no files");
        for (const QString &path : qAsConst(paths)) {
            init();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray reply = file.readAll();
            const int brace = reply.indexOf('{');
            const AppConstants::CommandResult result = parse(brace < 0 ? reply : reply.mid(brace));
            int photos = 0, videos = 0;
            for (MediaItem *item : m_camera->mediaItems()->items()) {
                photos += item->mediaType() == MediaItem::MT_Photo ? 1 : 0;
                videos += item->mediaType() == MediaItem::MT_Video ? 1 : 0;
            }
            std::printf("%s: %d items, %d photos, %d videos%s\n", qPrintable(QDir(folder).relativeFilePath(path)),
                        m_camera->mediaItems()->count(), photos, videos,
                        result == AppConstants::CR_Success ? "" : " (not readable)");
            std::fflush(stdout);
        }
    }
};

QTEST_GUILESS_MAIN(TestGoProMediaList)
#include "tst_gopromedialist.moc"
