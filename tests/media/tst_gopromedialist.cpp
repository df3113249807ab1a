/*
 * Checks how a GoPro's JSON media list becomes items, from the bytes of the reply to the rows a
 * view shows. Part of the tests feed text to the reader or straight to a manager on a camera
 * object made by init; the others run a simulated camera through MediaRig, with faults and delays
 * set on its replies. Short lists are complete when parseMediaList returns, long ones only later
 * through the event loop, so most tests wait for the callback. A second reader built on a whole
 * QJsonDocument serves as the yardstick for the streaming one.
 */
#include "medialistdocument.h"
#include "mediarig.h"

#include "media/gopromediaitem.h"
#include "media/gopromedialist.h"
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

// The entries are pasted in as raw text, separated by the caller's own commas, so a row can also
// pass deliberately broken JSON.
QByteArray folderList(const QByteArray &files)
{
    return "{\"media\":[{\"d\":\"100GOPRO\",\"fs\":[" + files + "]}]}";
}

// Empty when the reply reads to the same entries (or the same refusal) both
// ways, else both readings.
QByteArray roadDifference(const QByteArray &json)
{
    GoProMediaList::List streamed, document;
    const bool streamRead = GoProMediaList::read(json, &streamed);
    const bool documentRead = mediaListFromDocument(json, &document);
    // The lists are compared even when both readers refuse the reply, so a refusal must also leave
    // the same contents behind on both roads, not just the same return value.
    if (streamRead == documentRead && streamed == document)
        return QByteArray();
    return "document road:\n" + describeMediaList(documentRead, document) + "stream:\n"
           + describeMediaList(streamRead, streamed);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QFETCH and addColumn carry values through QVariant, which needs these types declared.
Q_DECLARE_METATYPE(QList<qint64>)
Q_DECLARE_METATYPE(SimFault)

class TestGoProMediaList : public QObject
{
    Q_OBJECT

    std::unique_ptr<GoProHero4Camera> m_camera;
    // Points to the manager got from m_camera and is only good as long as that camera: init sets
    // both anew, and after cleanup it must not be used.
    GoProMediaManager *m_manager = nullptr;

    // The result once the list is complete; a long one is read while the
    // event loop turns.
    AppConstants::CommandResult parse(const QByteArray &json)
    {
        // -1 stands for no answer yet. The callback may run inside parseMediaList, for a short
        // list, or later from the event loop; qWaitFor copes with both, since it tests the
        // condition before it waits. A list that never answers within the time limit is reported
        // as CR_Error, so a hang shows as a failed comparison.
        int result = -1;
        m_manager->parseMediaList(
            json, [&result](AppConstants::CommandResult r, const QString &, const QByteArray &) { result = int(r); },
            false);
        return QTest::qWaitFor([&result] { return result >= 0; }, TestTime::ms(60000)) ? AppConstants::CommandResult(result)
                                                                          : AppConstants::CR_Error;
    }

    // A card of thousands of files, its list far above LongListBytes, and
    // the number of files it lists.
    static QByteArray longList(int *listed, int files = 20000)
    {
        // The number of files is counted from the entries, not taken from the card's figure,
        // because one entry can stand for several files and a photo can bring its RAW twin.
        SimCard card;
        card.generateInMemory(files);
        const QByteArray reply = card.mediaListJson();
        GoProMediaList::List entries;
        GoProMediaList::read(reply, &entries);
        *listed = 0;
        // A single file counts 1, or 2 with a RAW twin; a group counts its whole range, so first 1
        // and last 3 give 3.
        for (const GoProMediaList::Entry &entry : qAsConst(entries.entries))
            *listed += entry.kind == GoProMediaList::Entry::Single
                           ? (entry.raw == GoProMediaList::Entry::RawShot ? 2 : 1)
                           : int(entry.last - entry.first + 1);
        return reply;
    }

    // A card of ten time-lapses of 9,999 photos each, which the camera lists
    // in 1.3 KB.
    static QByteArray largeGroups(int *listed)
    {
        SimCard card;
        *listed = 0;
        // Ten groups of 9,999 make 99,990 files, while the reply needs just one entry for each
        // group.
        for (int group = 10; group < 20; ++group) {
            card.markTimeLapse(group);
            for (int index = 1; index <= 9999; ++index, ++*listed) {
                // The group is padded to three digits and the index to four: group 10 with index 1
                // gives G0100001.JPG.
                const QString name = QString("G%1%2.JPG").arg(group, 3, 10, QChar('0')).arg(index, 4, 10, QChar('0'));
                card.addGeneratedFile("100GOPRO", name, 2000, 1500000000 + index);
            }
        }
        return card.mediaListJson();
    }

private slots:
    void init()
    {
        // A new camera for each data row gives an empty list and an empty key table. Some tests
        // also call init themselves between replies for the same reason.
        m_camera.reset(new GoProHero4Camera("cam", CameraModel::GoPro_Hero_4, nullptr));
        m_camera->update_isTemporaryCamera(true);
        // The address appears in the URLs that itemsKnowTheirTypeNameKeyAndUrl expects; the rows
        // parsed here need no camera to answer on it.
        m_camera->update_ip("127.0.0.1");
        m_manager = qobject_cast<GoProMediaManager *>(m_camera->ensureMediaManager());
        QVERIFY(m_manager);
    }

    void cleanup() { m_camera.reset(); }

    // Every shape of the camera's list: single files, groups with numbers as
    // text or as JSON numbers, chapters past 4 GB, and entries to skip.
    void replyTable_data()
    {
        // The result column holds the CommandResult as an int: 0 for a list that was read, even if
        // nothing in it could be used, and 1 for a reply that is no list at all.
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
        // Both sizes lie above 4294967295, the most 32 bits can hold, once as text and once as a
        // number.
        QTest::newRow("chapters past 4 GB")
            << folderList(R"({"n":"GOPR0003.MP4","s":"4500000000","mod":"1","ls":"-1"},{"n":"GP010003.MP4","s":4400000000,"mod":"2"})")
            << 0 << QStringList{"GOPR0003.MP4", "GP010003.MP4"} << QList<qint64>{4500000000, 4400000000};
        // The entry carries the size of the whole group, shared out by whole division: 10 bytes
        // over 3 photos give 3 each and the remainder is dropped.
        QTest::newRow("burst, GP form")
            << folderList(R"({"n":"GP120001.JPG","g":"12","b":"1","l":"3","s":"10","mod":"5","t":"b"})")
            << 0 << QStringList{"GP120001.JPG", "GP120002.JPG", "GP120003.JPG"} << QList<qint64>{3, 3, 3};
        // The G form pads the group to three digits, so 12 becomes G012, where the GP form above
        // uses two. The size is 30 / 3 = 10 for each photo.
        QTest::newRow("time-lapse, G form, numbers")
            << folderList(R"({"n":"G0120001.JPG","g":12,"b":1,"l":3,"s":30,"mod":5,"t":"t"})")
            << 0 << QStringList{"G0120001.JPG", "G0120002.JPG", "G0120003.JPG"} << QList<qint64>{10, 10, 10};
        QTest::newRow("group of one")
            << folderList(R"({"n":"G0010005.JPG","g":"1","b":"5","l":"5","s":"7"})")
            << 0 << QStringList{"G0010005.JPG"} << QList<qint64>{7};
        // The field widths are minimums: group 123 and number 12345 are written out in full,
        // giving GP12312345.JPG, instead of being cut to two and four digits.
        QTest::newRow("numbers wider than their field")
            << folderList(R"({"n":"GP000001.JPG","g":"123","b":"12345","l":"12345","s":"9"})")
            << 0 << QStringList{"GP12312345.JPG"} << QList<qint64>{9};
        // An empty range lists no photo, but the reply as a whole still counts as read.
        QTest::newRow("first after last") << folderList(R"({"n":"G0010001.JPG","g":"1","b":"5","l":"4","s":"7"})")
                                          << 0 << QStringList{} << QList<qint64>{};
        QTest::newRow("absurd group") << folderList(R"({"n":"G0010001.JPG","g":"1","b":"1","l":"2147483647","s":"7"})")
                                      << 0 << QStringList{} << QList<qint64>{};
        // The distance between the two ends is 18 x 10^18, above the signed 64-bit maximum of
        // about 9.2 x 10^18, so a plain last minus first would overflow before any limit could be
        // tested.
        QTest::newRow("group spanning 64 bits")
            << folderList(R"({"n":"G0010001.JPG","g":"1","b":"-9000000000000000000","l":"9000000000000000000"})")
            << 0 << QStringList{} << QList<qint64>{};
        QTest::newRow("number too large for 64 bits")
            << folderList(R"({"n":"G0010001.JPG","g":1,"b":1,"l":1e300,"s":1e300})") << 0 << QStringList{}
            << QList<qint64>{};
        QTest::newRow("entry without name") << folderList(R"({"s":"7"},{"n":"","s":"1","ls":"1"})") << 0
                                            << QStringList{} << QList<qint64>{};
        // Only the entry with the line break is dropped; the one after it has to be listed.
        QTest::newRow("control character in name")
            << folderList(R"({"n":"GOPR\n0001.JPG","s":"1"},{"n":"GOPR0002.JPG","s":"2"})") << 0
            << QStringList{"GOPR0002.JPG"} << QList<qint64>{2};
        QTest::newRow("climbing name is listed as sent")
            << folderList(R"({"n":"../../x.JPG","s":"1"})") << 0 << QStringList{"../../x.JPG"} << QList<qint64>{1};
        // Repeated keys count at every level. The second media replaces the first, and folder
        // "100GOPRO" replaces "x" together with its files, so no LOST.JPG remains. In the first
        // entry the object given last for the size wins over "1" and reads as 0; in the second, 6
        // wins over 5.
        QTest::newRow("repeated keys: the last counts")
            << QByteArray(R"({"media":[{"d":"999GOPRO","fs":[{"n":"LOST.JPG"}]}],"media":[{"d":"x","fs":[{"n":"LOST.JPG"}],)"
                          R"("d":"100GOPRO","fs":[{"n":"GOPR0001.JPG","s":"1","s":{"x":1},"n":"GOPR0002.JPG"},)"
                          R"({"s":"5","n":"GOPR0003.JPG","s":"6"}]}]})")
            << 0 << QStringList{"GOPR0002.JPG", "GOPR0003.JPG"} << QList<qint64>{0, 6};
        QTest::newRow("escaped keys and names")
            << folderList(R"({"\u006e":"GOPR\u00300\u00301.JPG","\u0073":"\u0033"},{"n":"G\u00c9\ud83d\ude00.MP4","s":"2"})")
            << 0 << QStringList{"GOPR0001.JPG", QString::fromUtf8("G\xc3\x89\xf0\x9f\x98\x80.MP4")} << QList<qint64>{3, 2};
        // In order: a number serves as a name and true as size 1; spaces around digits are
        // allowed; a minus sign is kept; 2.9 is cut to 2; "1e3" is not a whole number in text and
        // reads as 0, as does null. The last number is 2^53 + 1, which a double cannot hold, so it
        // becomes 2^53.
        QTest::newRow("odd values")
            << folderList(R"({"n":12,"s":true},{"n":"A.JPG","s":" 42 "},{"n":"B.JPG","s":"-7"},{"n":"C.JPG","s":2.9},)"
                          R"({"n":"D.JPG","s":"1e3"},{"n":"E.JPG","s":null},{"n":"F.JPG","s":9007199254740993})")
            << 0 << QStringList{"12", "A.JPG", "B.JPG", "C.JPG", "D.JPG", "E.JPG", "F.JPG"}
            << QList<qint64>{1, 42, -7, 2, 0, 0, 9007199254740992};
        // The camera's own word on a single photo's RAW twin; a group or a
        // video has none.
        QTest::newRow("RAW twins the list marks")
            << folderList(R"({"n":"GOPR0001.JPG","s":"7","raw":"1"},{"n":"GOPR0002.jpg","s":"8","raw":1},)"
                          R"({"n":"GOPR0003.JPG","s":"9","raw":"0"},{"n":"GOPR0004.JPG","s":"10","raw":true},)"
                          R"({"n":"GOPR0005.MP4","s":"11","raw":"1"},{"n":"G0010001.JPG","g":"1","b":"1","l":"1","s":"12","raw":"1"})")
            << 0
            << QStringList{"GOPR0001.JPG", "GOPR0001.GPR", "GOPR0002.jpg", "GOPR0002.GPR", "GOPR0003.JPG",
                           "GOPR0004.JPG", "GOPR0004.GPR", "GOPR0005.MP4", "G0010001.JPG"}
            << QList<qint64>{7, 7, 8, 8, 9, 10, 10, 11, 12};
        // The fault sits in a member that a later one of the same name would replace. The text as
        // a whole is still not JSON, so the reply is refused.
        QTest::newRow("not JSON, though dropping the earlier member would mend it")
            << QByteArray(R"({"media":[{"d":"100GOPRO","fs":[1 2],"fs":[{"n":"A.JPG","s":"1"}]}]})") << 1
            << QStringList{} << QList<qint64>{};
        // One entry has been read properly before the bad escape; it must not be listed, because a
        // refused reply lists nothing.
        QTest::newRow("bad text after good entries")
            << folderList(R"({"n":"GOPR0001.JPG","s":"1"},{"n":"GOPR\x")") + "x" << 1 << QStringList{} << QList<qint64>{};
        // A reply of another shape is no list, rather than an empty card.
        QTest::newRow("no media key") << QByteArray(R"({"id":"1"})") << 1 << QStringList{} << QList<qint64>{};
        QTest::newRow("media not an array") << QByteArray(R"({"media":{"d":"x"}})") << 1 << QStringList{}
                                            << QList<qint64>{};
        // A folder without usable files is skipped and the list still counts as read, unlike a
        // media member of the wrong type above.
        QTest::newRow("files not an array") << QByteArray(R"({"media":[{"d":"100GOPRO","fs":"x"}]})") << 0
                                            << QStringList{} << QList<qint64>{};
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << 1 << QStringList{} << QList<qint64>{};
        // Thirty bytes end just after the key "fs", so neither the value nor any closing bracket
        // arrives.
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
        // Attached before the parse, so that the insertion itself is checked for consistent model
        // signals, not only the final state.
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
        // The count comes from the manager's key table. It equals the number of names because the
        // files in each row have different keys.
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
        // JPG and GPR give 0, MP4, lrv and thm give 1, and an unknown suffix such as DAT gives 2.
        // The case of the suffix does not matter.
        QCOMPARE(types, (QList<int>{0, 1, 1, 1, 0, 2, 0}));
        auto *first = qobject_cast<GoProMediaItem *>(items.at(0));
        // The number is fixed on purpose: a change to the way the key is built would go unnoticed
        // if keys were only compared with each other.
        QCOMPARE(first->hashKey(), 1463007884u);
        QCOMPARE(first->dateTime(), QDateTime::fromMSecsSinceEpoch(0));
        // This file has size 0, so its readable name carries no size; the 1048576 bytes of the
        // next one show as 1.00 MB.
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
        // The cast proves the kind: a clone made as a base item would lack the GoPro's way of
        // building its URL.
        QVERIFY(qobject_cast<GoProMediaItem *>(copy.get()));
        QCOMPARE(copy->hashKey(), items.at(1)->hashKey());
        QCOMPARE(copy->getUrl(), items.at(1)->getUrl());
        // The clone was never in the list. Removing it takes out the listed item it matches, so
        // the list has to compare by what the items are rather than by address; the clone itself
        // still belongs to copy.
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
        // The border for showing 0.01 is half a hundredth: 5242 / 1048576 is 0.0049992 and shows
        // 0.00, while 5243 / 1048576 is 0.0050001 and shows 0.01.
        QTest::newRow("just under a hundredth") << QByteArray(R"("5242")") << "0.00";
        QTest::newRow("just over half of it") << QByteArray(R"("5243")") << "0.01";
        // 131072 / 1048576 is exactly 0.125. Rounding half to even would show 0.12 here.
        QTest::newRow("exactly halfway rounds up") << QByteArray(R"("131072")") << "0.13";
        QTest::newRow("a byte short of a megabyte") << QByteArray(R"("1048575")") << "1.00";
        QTest::newRow("photo") << QByteArray(R"("2500000")") << "2.38";
        QTest::newRow("beyond the float's precision") << QByteArray(R"("16777217")") << "16.00";
        QTest::newRow("chapter past 4 GB") << QByteArray(R"("4500000000")") << "4291.53";
        QTest::newRow("as a JSON number") << QByteArray("4500000000") << "4291.53";
        // 2^63 - 1 as a float rounds to 2^63, and divided by 2^20 that is 2^43, or 8796093022208.
        QTest::newRow("largest 64-bit size") << QByteArray(R"("9223372036854775807")") << "8796093022208.00";
        QTest::newRow("leading zeros") << QByteArray(R"("00001048576")") << "1.00";
        QTest::newRow("spaces around") << QByteArray(R"(" 1048576 ")") << "1.00";
        QTest::newRow("plus sign") << QByteArray(R"("+1048576")") << "1.00";
        // An empty expected text means that the name is shown without brackets. The same goes for
        // sizes that cannot be read, negative ones and zero.
        QTest::newRow("trailing text reads as no size") << QByteArray(R"("1048576x")") << QString();
        QTest::newRow("too large reads as no size") << QByteArray(R"("99999999999999999999")") << QString();
        QTest::newRow("negative") << QByteArray(R"("-1048576")") << QString();
        QTest::newRow("zero") << QByteArray(R"("0")") << QString();
    }

    void sizeInTheReadableName()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, shown);
        // The size column is pasted in as it stands, so the row itself decides between quoted text
        // and a bare number.
        QCOMPARE(parse(folderList(R"({"n":"GOPR0001.JPG","s":)" + size + "}")), AppConstants::CR_Success);
        QCOMPARE(m_camera->mediaItems()->count(), 1);
        QCOMPARE(m_camera->mediaItems()->at(0)->readableName(),
                 shown.isEmpty() ? QString("GOPR0001.JPG") : "GOPR0001.JPG (" + shown + " MB)");
    }

    // The key table holds plain pointers: an item that ends by any road
    // leaves it, and items that outlive their manager end without it.
    void keyTableFollowsItsItems()
    {
        // The first and third entries agree in name, folder, size and missing date, so they get
        // the same key while being two separate items.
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
        // Three items are listed, but the two of the same key share one place in the table.
        QCOMPARE(m_manager->itemCount(), 2);
        // The first item no longer holds the key's place. Its end must not clear the entry that
        // now belongs to the second one, so an item may take out an entry only if the entry points
        // to itself.
        delete first;
        QCOMPARE(m_manager->itemForKey(key), second);
        delete second;
        QVERIFY(!m_manager->itemForKey(key));
        QCOMPARE(m_manager->itemForKey(otherKey), other);
        list->remove(other);
        // The list lets go of its items through a deferred delete, which is not carried out until
        // such events are sent; without this line the item would still be alive at the check
        // below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_manager->itemForKey(otherKey));
        QCOMPARE(m_manager->itemCount(), 0);

        // Cleared, then the items go.
        QCOMPARE(parse(folderList(R"({"n":"A.JPG","s":"1"})")), AppConstants::CR_Success);
        m_manager->clear();
        QCOMPARE(m_manager->itemCount(), 0);
        // These items end after their entries are gone, so leaving the table must also work when
        // there is nothing to take out.
        list->clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The manager goes first.
        auto *lone = new GoProMediaManager(m_camera.get(), nullptr);
        // An empty callback is accepted, and a short list is complete on return, which is why the
        // count can be checked without waiting.
        QCOMPARE(lone->parseMediaList(folderList(R"({"n":"C.JPG","s":"1"})"), CommandCallback(), false),
                 AppConstants::CR_Success);
        QCOMPARE(list->count(), 1);
        // The item made by this manager stays in the camera's list and is freed below, after its
        // manager is gone; its destructor must not reach for the table any more.
        delete lone;
        list->clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Without a camera nothing is listed and nothing stays in the table.
        GoProMediaManager orphan(nullptr, nullptr);
        QCOMPARE(orphan.parseMediaList(folderList(R"({"n":"D.JPG","s":"1"})"), CommandCallback(), false),
                 AppConstants::CR_Success);
        // The call reports success because the reply could be read, but with no list to hold the
        // item none may stay registered.
        QCOMPARE(orphan.itemCount(), 0);
    }

    // A long list is read off the interface thread and its items made in
    // slices: the event loop turns while it is read, and the list reaches
    // the views complete, in one insertion. So are the items of a short
    // list whose groups stand for many files.
    void longListIsReadWhileTheWindowGoesOn_data()
    {
        QTest::addColumn<bool>("groups");
        QTest::newRow("a long reply") << false;
        QTest::newRow("a short reply of large groups") << true;
    }

    void longListIsReadWhileTheWindowGoesOn()
    {
        QFETCH(bool, groups);
        int listed = 0;
        const QByteArray reply = groups ? largeGroups(&listed) : longList(&listed);
        // Proves that each reply takes the road meant for it: one is long in bytes, the other is
        // far below the limit and is only made slow by the number of files its groups stand for.
        QVERIFY2(groups ? reply.size() < 4096 : reply.size() >= GoProMediaManager::LongListBytes,
                 reply.left(600).constData());
        SortedMediaItemModel view;
        // A sorting view is attached first, so that the insertion has to reach a second model as
        // it would in use.
        view.setSourceModel(m_camera->mediaItems());
        int turns = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&turns] { ++turns; });
        // A timer with interval 0 fires on each turn of the event loop, so turns tells whether the
        // loop was running while the list was read.
        tick.start(0);
        QList<int> turnsAtInsertion;
        connect(m_camera->mediaItems(), &QAbstractItemModel::rowsInserted, this,
                [&turns, &turnsAtInsertion] { turnsAtInsertion << turns; });
        int result = -1;
        QCOMPARE(m_manager->parseMediaList(
                     reply, [&result](AppConstants::CommandResult r, const QString &, const QByteArray &) { result = int(r); },
                     false),
                 AppConstants::CR_Success);
        // CR_Success above only means that the reading was accepted. At this point nothing is
        // listed yet, and the callback brings the real result.
        QVERIFY(m_manager->isReadingList());
        QCOMPARE(m_camera->mediaItems()->count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(result >= 0, 60000);
        QCOMPARE(result, int(AppConstants::CR_Success));
        QVERIFY(!m_manager->isReadingList());
        QCOMPARE(turnsAtInsertion.size(), 1);
        // More than zero turns before the rows came in shows that the reading did not block the
        // loop; a single insertion above shows that the views never saw a half-made list.
        QVERIFY(turnsAtInsertion.constFirst() > 0);
        QCOMPARE(m_camera->mediaItems()->count(), listed);
        QCOMPARE(view.rowCount(), listed);
    }

    // A list being read gives way to a refresh, a disconnection or another
    // list: its caller hears of an error and none of its items appear.
    void longListReadingGivesWay_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("cleared") << "clear";
        QTest::newRow("another list") << "list";
        QTest::newRow("not a list") << "garbage";
        QTest::newRow("listed again while its items are made") << "again";
    }
    void longListReadingGivesWay()
    {
        QFETCH(QString, what);
        int listed = 0;
        // The longer card for this row keeps the making of items going over several slices,
        // leaving time to interrupt it halfway.
        QByteArray reply = longList(&listed, what == "again" ? 60000 : 20000);
        if (what == "again") {
            // The slices still due of the first reading make nothing of the second.
            int first = -1, second = -1;
            m_manager->parseMediaList(
                reply, [&first](AppConstants::CommandResult r, const QString &, const QByteArray &) { first = int(r); },
                false);
            // Items enter the key table while they are being made, before the list shows any. A
            // count above zero with the reading still open is therefore the moment between two
            // slices.
            QVERIFY(QTest::qWaitFor([this] { return m_manager->itemCount() > 0; }, TestTime::ms(60000)));
            QVERIFY(m_manager->isReadingList());
            // This gives up the first reading. The same reply then starts again, so any leftover
            // slice would add items of equal keys to the new list, and the count below would be
            // off.
            m_manager->clear();
            m_camera->mediaItems()->clear();
            m_manager->parseMediaList(
                reply, [&second](AppConstants::CommandResult r, const QString &, const QByteArray &) { second = int(r); },
                false);
            QTRY_VERIFY_WITH_TIMEOUT(second >= 0, 60000);
            // The callback of the reading given up is still called, with an error, so no caller
            // waits for ever.
            QCOMPARE(first, int(AppConstants::CR_Error));
            QCOMPARE(second, int(AppConstants::CR_Success));
            QCOMPARE(m_camera->mediaItems()->count(), listed);
            return;
        }
        // It starts like a real list and then breaks, and the filler brings it over LongListBytes,
        // so the error is found on the long road and not on the short one.
        if (what == "garbage")
            reply = "{\"media\":[" + QByteArray(GoProMediaManager::LongListBytes, 'x');
        int result = -1;
        m_manager->parseMediaList(
            reply, [&result](AppConstants::CommandResult r, const QString &, const QByteArray &) { result = int(r); },
            false);
        if (what == "clear") {
            m_manager->clear();
            // clear() answers the waiting caller before it returns; no event loop turns between
            // the two lines.
            QCOMPARE(result, int(AppConstants::CR_Error));
        } else if (what == "list") {
            // The short list is read while the long one is still under way. It wins, and the older
            // caller gets the error.
            QCOMPARE(parse(folderList("{\"n\":\"GOPR0001.MP4\",\"s\":\"5\",\"mod\":\"1\"}")),
                     AppConstants::CR_Success);
            QCOMPARE(result, int(AppConstants::CR_Error));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(result, int(AppConstants::CR_Error), 60000);
        }
        // Long enough for the reading given up to have finished behind the scenes.
        QTest::qWait(1000);
        // Only the short list's single file may remain, in the list and in the key table alike.
        QCOMPARE(m_camera->mediaItems()->count(), what == "list" ? 1 : 0);
        QCOMPARE(m_manager->itemCount(), what == "list" ? 1 : 0);
    }

    void rawTwinNames_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("twin");
        QTest::newRow("upper") << "GOPR0001.JPG" << "GOPR0001.GPR";
        // The twin's suffix is upper case whatever the case of the photo's suffix.
        QTest::newRow("lower") << "GOPR0001.jpg" << "GOPR0001.GPR";
        // Only the last suffix may change; replacing each ".JPG" would give A.GPR.GPR.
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

    // A group claiming more photos than a card holds is left out, and the
    // user told; the rest of the list stays.
    void implausibleGroupIsLeftOutAndTold_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::newRow("a billion") << QByteArray(R"({"n":"G0010001.JPG","g":"1","b":"1","l":"1000000000","s":"9"})");
        // Both ends count, so 0 to 10000 is 10001 photos, one more than allowed. The largest
        // accepted range further down is 0 to 9999.
        QTest::newRow("one past the limit") << QByteArray(R"({"n":"G0010001.JPG","g":"1","b":"0","l":"10000","s":"9"})");
        // From -5 to 3 would be nine photos only; the range is refused for starting below zero,
        // not for its length.
        QTest::newRow("below zero") << QByteArray(R"({"n":"G0010001.JPG","g":"1","b":"-5","l":"3","s":"9"})");
    }

    void implausibleGroupIsLeftOutAndTold()
    {
        QFETCH(QByteArray, group);
        // The refused group comes first, so the photo after it shows that reading goes on past the
        // refusal.
        const QByteArray json = folderList(group + R"(,{"n":"GOPR0002.JPG","s":"5"})");
        GoProMediaList::List list;
        QVERIFY(GoProMediaList::read(json, &list));
        // A refused group is noted as folder and name, the same text that the message to the user
        // has to contain.
        QCOMPARE(list.refusedGroups, QStringList{"100GOPRO/G0010001.JPG"});
        QCOMPARE(list.entries.size(), 1);
        QVERIFY2(roadDifference(json).isEmpty(), roadDifference(json).constData());
        QString told;
        int result = -1;
        m_manager->parseMediaList(json, [&](AppConstants::CommandResult r, const QString &message, const QByteArray &) {
            result = int(r);
            told = message;
        }, false);
        QTRY_VERIFY(result >= 0);
        QCOMPARE(result, int(AppConstants::CR_Success));
        // The warning arrives together with CR_Success: the message alone tells the caller that
        // something was left out.
        QVERIFY2(told.contains("more than 10000 photos") && told.contains("100GOPRO/G0010001.JPG"), qPrintable(told));
        QCOMPARE(m_camera->mediaItems()->count(), 1);
        // The largest group a card numbers is listed.
        const QByteArray largest = folderList(R"({"n":"G0010001.JPG","g":"1","b":"0","l":"9999","s":"10000"})");
        // The filler text makes the check for an empty message mean something: it passes only if
        // the callback has set the text itself.
        told = QStringLiteral("none yet");
        result = -1;
        m_manager->parseMediaList(largest, [&](AppConstants::CommandResult r, const QString &message, const QByteArray &) {
            result = int(r);
            told = message;
        }, false);
        QTRY_VERIFY(result >= 0);
        QVERIFY(told.isEmpty());
        // The count is 10000 and not 10001, so this list has replaced the one parsed before it.
        QCOMPARE(m_camera->mediaItems()->count(), 10000);
    }

    // A refresh that fails keeps the list shown and says why.
    void failedRefreshKeepsTheShownList_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<QString>("told");
        QTest::newRow("not JSON") << SimFault::garbage("<html>busy</html>") << "cannot be read";
        QTest::newRow("error status") << SimFault::httpError(500) << "500";
        QTest::newRow("media of the wrong type") << SimFault::garbage(R"({"media": {"d": "100GOPRO"}})")
                                                 << "\"media\" is not a list";
        QTest::newRow("no media") << SimFault::garbage(R"({"id": "1"})") << "no \"media\" list";
        // An empty text is contained in any message, so this row only asks that there is one,
        // whatever the network layer calls the break.
        QTest::newRow("cut short") << SimFault::closeEarly(120) << "";
        QByteArrayList groups;
        // Groups 100 to 200 are 101 groups of 9,999 photos, 1,009,899 files in all. Each group
        // keeps within its own limit, so the refusal has to come from the sum.
        for (int group = 100; group <= 200; ++group)
            groups << QByteArray(R"({"n":"GNNN0001.JPG","g":"NNN","b":"1","l":"9999","s":"9999"})")
                          .replace("NNN", QByteArray::number(group));
        QTest::newRow("more files than any card holds")
            << SimFault::garbage(folderList(groups.join(','))) << "stands for 1009899 files";
    }

    void failedRefreshKeepsTheShownList()
    {
        QFETCH(SimFault, fault);
        QFETCH(QString, told);
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "GOPR0001.JPG", SimCard::generatedBytes("a", 0, 100), 1000);
        rig.sim.card().addFile("100GOPRO", "GOPR0002.MP4", SimCard::generatedBytes("b", 0, 100), 1000);
        // A good list has to be shown first; the fault is set afterwards, so the next request
        // alone meets it.
        QCOMPARE(rig.refresh(), 0);
        const QStringList shown = rig.listedNames();
        QCOMPARE(shown.size(), 2);
        rig.sim.setFault("/gp/gpMediaList", fault);
        int result = -1;
        QString message;
        rig.camera->refreshMediaItems([&](AppConstants::CommandResult r, const QString &m, const QByteArray &) {
            result = int(r);
            message = m;
        }, false);
        // Shown while the request runs too.
        QCOMPARE(rig.listedNames(), shown);
        // The request goes over a real connection to the simulator, so the answer is waited for
        // with a generous limit.
        QTRY_VERIFY_WITH_TIMEOUT(result >= 0, TestTime::ms(10000));
        QCOMPARE(result, int(AppConstants::CR_Error));
        QVERIFY(!message.isEmpty());
        QVERIFY2(message.contains(told), qPrintable(message));
        QCOMPARE(rig.listedNames(), shown);
        // Once the camera answers again, its list replaces the shown one.
        rig.sim.clearFaults();
        rig.sim.card().addFile("100GOPRO", "GOPR0003.JPG", SimCard::generatedBytes("c", 0, 100), 1000);
        QCOMPARE(rig.refresh(), 0);
        // Three names, two of them known from before: the new list takes the old one's place and
        // is not added to it.
        QCOMPARE(rig.listedNames().size(), 3);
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
        // The first brace in this noise belongs to the noise, so the text kept from there on
        // starts with "{{" and cannot be read as JSON.
        rig.sim.card().setListStyle({true, "HTTP-ish noise {{ not yet"});
        QCOMPARE(rig.refresh(), 1);   // cut at the first brace, which is not JSON
        rig.sim.card().setListStyle({true, "noise before the list "});
        QCOMPARE(rig.refresh(), 0);
        QCOMPARE(rig.listedNames(), (QStringList{"G0010001.JPG", "G0010002.JPG", "GOPR0001.JPG"}));

        // Two refreshes in a row list the card once.
        rig.camera->refreshMediaItems([](AppConstants::CommandResult, const QString &, const QByteArray &) {}, false);
        QCOMPARE(rig.refresh(), 0);
        // Gives a late reply to the first refresh time to arrive; if it were still used, the three
        // files could be listed twice.
        QTest::qWait(200);
        QCOMPARE(rig.listedNames().size(), 3);

        // The camera's answer waits for a long list to be complete.
        int listed = 0;
        // Called for its count alone. The simulator's card is filled below by the same generator
        // with the same number of files, so both must stand for equally many items.
        longList(&listed);
        rig.sim.card().clear();
        rig.sim.card().generateInMemory(20000);
        QCOMPARE(rig.refresh(), 0);
        // No waiting after the refresh: its callback may come only once the slices of the long
        // list are finished.
        QCOMPARE(rig.camera->mediaItems()->count(), listed);

        // A failed request keeps the list that was shown and says so.
        rig.sim.setFault("/gp/gpMediaList", SimFault::httpError(500));
        QCOMPARE(rig.refresh(), 1);
        // The count has to be that of the long list, neither emptied by the failure nor filled a
        // second time.
        QCOMPARE(rig.camera->mediaItems()->count(), listed);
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
        // The camera may go only once its request has reached the simulator; earlier there would
        // be no reply on its way to arrive too late.
        QTRY_VERIFY(!rig.sim.requestsTo("/gp/gpMediaList").isEmpty());
        rig.camera.reset();
        // 900 ms go past the 500 ms delay of the reply, so a reply still tied to the camera would
        // have come in by now.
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

        // The camera refuses the deletion, so the callback reports 1 and the item has to stay
        // listed.
        rig.sim.setFault("/gp/gpControl/command/storage/delete*", SimFault::httpError(500), "http");
        rig.camera->deleteMediaItem(rig.listed("GOPR0001.JPG"), done);
        QTRY_COMPARE(result, 1);
        QVERIFY(rig.listed("GOPR0001.JPG"));
        rig.sim.clearFaults();

        result = -1;
        // The key is taken before the deletion, because the item itself is gone once the camera
        // confirms.
        const uint key = rig.listed("GOPR0001.JPG")->hashKey();
        rig.camera->deleteMediaItem(rig.listed("GOPR0001.JPG"), done);
        QTRY_COMPARE(result, 0);
        QCOMPARE(rig.listedNames(), QStringList{"GOPR0002.JPG"});
        // The item has to leave the key table as well as the list, and the check after it makes
        // sure that the file is really gone from the simulated card.
        QVERIFY(!rig.manager()->itemForKey(key));
        QVERIFY(!rig.sim.card().find("100GOPRO", "GOPR0001.JPG"));

        // The list is refreshed (its items freed) before the camera answers.
        result = -1;
        // The delayed answer leaves time to clear the list while the request runs. The callback
        // must then finish without touching the item it was started for.
        rig.sim.setFault("/gp/gpControl/command/storage/delete*", SimFault::delay(300), "http");
        rig.camera->deleteMediaItem(rig.listed("GOPR0002.JPG"), done);
        rig.camera->mediaItems()->clear();
        QTRY_COMPARE(result, 0);
        QVERIFY(!rig.sim.card().find("100GOPRO", "GOPR0002.JPG"));
    }

    // RAW twins of single photos, probed one at a time on a HERO6 whose
    // list marks no twin, as older firmware sends it.
    void rawTwinsAreProbed()
    {
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::GoPro_Hero_6));
        QVERIFY(rig.probeUnmarkedTwins());
        // The photos cover the cases one by one: 1 and 2 have twins, with the suffix in either
        // case, 3 has none, 4 answers with an error page, and the last belongs to a group, whose
        // twin is not asked for although it is on the card.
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
        // Five photos are listed at once and two twins follow as their probes answer, seven in
        // all.
        QTRY_COMPARE(rig.listedNames().size(), 7);
        // Leaves time for a wrong eighth entry, such as a twin made from the error page, to show
        // up.
        QTest::qWait(300);
        QStringList names = rig.listedNames();
        // Twins are added behind the five photos, in the order of those photos.
        QCOMPARE(names.mid(5), (QStringList{"GOPR0001.GPR", "GOPR0002.GPR"}));
        QCOMPARE(rig.listed("GOPR0001.GPR")->mediaType(), MediaItem::MT_Photo);
        // Keyed with its photo's size, shown with its own from the probe.
        QCOMPARE(rig.listed("GOPR0001.GPR")->fileSize(), qlonglong(100));
        // The probe found the twin's 5000 bytes. They are kept apart from fileSize, which goes
        // into the key and so stays at the photo's 100.
        QCOMPARE(rig.listed("GOPR0001.GPR")->ownSize(), qlonglong(5000));
        QCOMPARE(rig.listed("GOPR0001.GPR")->readableName(), QString("GOPR0001.GPR (0.00 MB)"));
        QCOMPARE(rig.sim.requestsTo("/videos/DCIM/100GOPRO/G0010001.GPR").size(), 0);

        // A probe under way when the list is refreshed adds nothing to the new list.
        rig.sim.setFileFault("100GOPRO", "GOPR0001.GPR", SimFault::delay(400));
        // Earlier probes for this file are forgotten here, so the count at the end covers only the
        // refreshes that follow.
        rig.sim.clearRequests();
        QCOMPARE(rig.refresh(), 0);
        // The refresh before this line has returned while the probe is still held back for 400 ms.
        // The empty list now takes over, and the late answer must not put a twin into it.
        rig.sim.setFault("/gp/gpMediaList", SimFault::garbage("{\"media\":[]}"), "http");
        QCOMPARE(rig.refresh(), 0);
        QCOMPARE(rig.camera->mediaItems()->count(), 0);
        QTest::qWait(1200);
        QCOMPARE(rig.camera->mediaItems()->count(), 0);
        // Exactly one request: the probe that was under way, and none started for the empty list.
        QCOMPARE(rig.sim.requestsTo("/videos/DCIM/100GOPRO/GOPR0001.GPR").size(), 1);
    }

    // Every model that shoots RAW lists a photo's twin: by the list's mark
    // or, where the list says nothing of it, by a probe; a model that
    // shoots none lists a twin only where the list marks it.
    void rawTwinsOnEveryModelThatShootsRaw_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("listed");
        // The middle column says whether the list marks the twin, the last whether the twin has to
        // appear.
        QTest::newRow("HERO4, unmarked") << int(CameraModel::GoPro_Hero_4) << false << false;
        QTest::newRow("HERO4, marked") << int(CameraModel::GoPro_Hero_4) << true << true;
        QTest::newRow("HERO5 Session, unmarked") << int(CameraModel::GoPro_Hero_5Session) << false << false;
        QTest::newRow("HERO5, unmarked") << int(CameraModel::GoPro_Hero_5) << false << true;
        QTest::newRow("HERO5, marked") << int(CameraModel::GoPro_Hero_5) << true << true;
        QTest::newRow("HERO6, unmarked") << int(CameraModel::GoPro_Hero_6) << false << true;
        QTest::newRow("HERO7, unmarked") << int(CameraModel::GoPro_Hero_7) << false << true;
        QTest::newRow("HERO7, marked") << int(CameraModel::GoPro_Hero_7) << true << true;
    }

    void rawTwinsOnEveryModelThatShootsRaw()
    {
        QFETCH(int, model);
        QFETCH(bool, marked);
        QFETCH(bool, listed);
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::ModelId(model)));
        SimCard &card = rig.sim.card();
        SimCard::ListStyle style;
        // Only the mark in the list changes between rows; the files on the card stay the same,
        // with a twin for the first photo and none for the second.
        style.rawMarks = marked;
        card.setListStyle(style);
        card.addFile("100GOPRO", "GOPR0001.JPG", SimCard::generatedBytes("a", 0, 100), 1000);
        card.addFile("100GOPRO", "GOPR0001.GPR", SimCard::generatedBytes("a", 0, 5000), 1000);
        card.addFile("100GOPRO", "GOPR0002.JPG", SimCard::generatedBytes("b", 0, 100), 1001);

        QStringList atRefresh;
        bool complete = false;
        rig.camera->refreshMediaItems(
            [&](AppConstants::CommandResult, const QString &, const QByteArray &) {
                // The names are noted inside the callback, which is earlier than completion: a
                // twin found by probing may still be missing here, while a marked one may not.
                atRefresh = rig.listedNames();
                // Completion includes the probes, so a twin that is absent after it has really
                // been ruled out and is not merely late.
                rig.camera->whenMediaListComplete([&complete] { complete = true; });
            },
            false);
        QTRY_VERIFY_WITH_TIMEOUT(complete, TestTime::ms(10000));
        QCOMPARE(bool(rig.listed("GOPR0001.GPR")), listed);
        QVERIFY(!rig.listed("GOPR0002.GPR"));
        // A marked twin is listed with its photo, with no probe to wait for.
        if (marked) {
            // Being present at the refresh and never requested from the camera together show that
            // the mark alone was enough.
            QVERIFY(atRefresh.contains("GOPR0001.GPR"));
            QCOMPARE(rig.sim.requestsTo("/videos/DCIM/100GOPRO/GOPR0001.GPR").size(), 0);
        }
    }

    // A probe is cut at its first data, whatever the reply is, and Qt has no
    // word to say of it: an aborted reply that also gets its own error warns
    // "this method must only be called once".
    void rawProbesEndQuietly()
    {
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::GoPro_Hero_5));
        QVERIFY(rig.probeUnmarkedTwins());
        SimCard &card = rig.sim.card();
        const QStringList photos{"GOPR0001.JPG", "GOPR0002.JPG", "GOPR0003.JPG", "GOPR0004.JPG", "GOPR0005.JPG"};
        for (int i = 0; i < photos.size(); ++i)
            card.addFile("100GOPRO", photos.at(i), SimCard::generatedBytes(photos.at(i), 0, 100), 1000 + i);
        // Of the five twins asked for only this one exists. The others answer with an error and a
        // long body, an error and a short body, a connection closed at once, and a bare 404.
        card.addFile("100GOPRO", "GOPR0003.GPR", SimCard::generatedBytes("c", 0, 50000), 1002);
        rig.sim.setFileFault("100GOPRO", "GOPR0001.GPR", SimFault::httpError(404, QByteArray(3000, 'x')));
        rig.sim.setFileFault("100GOPRO", "GOPR0002.GPR", SimFault::httpError(500, QByteArray(200, 'x')));
        rig.sim.setFileFault("100GOPRO", "GOPR0004.GPR", SimFault::closeEarly(0));
        rig.sim.setFileFault("100GOPRO", "GOPR0005.GPR", SimFault::httpError(404));

        // A message handler is a plain function pointer, so the lambda can capture nothing and
        // reaches these two through static storage. That is also why the list is cleared by hand.
        static QStringList warnings;
        warnings.clear();
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (type == QtWarningMsg)
                warnings << text;
            // Messages are passed on to Qt Test's own handler, so its log stays complete.
            previous(type, context, text);
        });
        // A failing check returns from the test early; the guard puts the old handler back on that
        // road too.
        auto restore = qScopeGuard([] { qInstallMessageHandler(previous); });
        // Three rounds on one camera also show that the probes of one refresh leave nothing behind
        // that disturbs the next.
        for (int round = 0; round < 3; ++round) {
            QCOMPARE(rig.refresh(), 0);
            bool complete = false;
            rig.camera->whenMediaListComplete([&complete] { complete = true; });
            QTRY_VERIFY_WITH_TIMEOUT(complete, TestTime::ms(10000));
            QCOMPARE(rig.listedNames().filter(".GPR"), QStringList{"GOPR0003.GPR"});
            QCOMPARE(rig.listed("GOPR0003.GPR")->ownSize(), qlonglong(50000));
        }
        // Replies that were let go reach no one later.
        QTest::qWait(200);
        // Comparing with an empty list prints the unexpected warnings when the test fails, which a
        // check of the size would not.
        QCOMPARE(warnings, QStringList());
    }

    // Items keep the instant the camera sent and make the local date only when
    // asked: across both daylight-saving changes of a zone that has them, and
    // at the ends of the years where the instant is used as it is, each item
    // must show, key and sort as Qt's own local date of that instant does.
    void datesAcrossDaylightSavingChanges()
    {
        // The value and whether it was set are kept separately, since an empty TZ is not the same
        // as none.
        const QByteArray zone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        // The C library keeps the zone it read before; tzset makes it read the changed variable,
        // both here and when the guard puts the old one back.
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
        // Makes sure the zone has really taken effect: one second before the change the offset is
        // one hour, at the change it is two.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(springForward - 1).offsetFromUtc(), 3600);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(springForward).offsetFromUtc(), 7200);

        // The first second of 1970 and the one before it, then the last second of 2099 and the
        // first of 2100, all in UTC.
        QList<qint64> seconds{ 0, -1, 4102444799, 4102444800 };
        for (qint64 change : { springForward, fallBack }) {
            // Two hours to either side in steps of a quarter make 17 instants for each change, the
            // change itself included. One second before and after are added below.
            for (qint64 s = change - 7200; s <= change + 7200; s += 900)
                seconds << s;
            seconds << change - 1 << change + 1;
        }
        QByteArray files;
        // Written from last to first, so the list does not arrive in the order of seconds. Numbers
        // from 1000 upwards always have four digits, which lets the name lead back to the index
        // further down.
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
        // No instant occurs twice, so sorting the plain numbers gives the one order the view may
        // show.
        QList<qint64> order = seconds;
        std::sort(order.begin(), order.end());
        QList<qint64> shown;
        for (int row = 0; row < sorted.rowCount(); ++row)
            shown << sorted.get(row)->dateTime().toMSecsSinceEpoch() / 1000;
        QCOMPARE(shown, order);

        for (MediaItem *item : m_camera->mediaItems()->items()) {
            auto *fileItem = qobject_cast<AbstractFileDirMediaItem *>(item);
            // GOPR1005.JPG has 1005 at position 4, which leads back to entry 5 of seconds.
            const qint64 s = seconds.at(fileItem->filename().mid(4, 4).toInt() - 1000);
            const QDateTime expected = QDateTime::fromMSecsSinceEpoch(s * 1000);
            QCOMPARE(item->dateTime(), expected);
            QCOMPARE(item->dateTime().timeSpec(), Qt::LocalTime);
            // In the autumn hour that comes twice, two instants share one clock time; the offset
            // tells which of the two the item took.
            QCOMPARE(item->dateTime().offsetFromUtc(), expected.offsetFromUtc());
            QCOMPARE(item->getInformationText().section('\n', 1, 1), "Date: " + expected.toString(Qt::TextDate));
            QCOMPARE(item->epochMSecs(), expected.toMSecsSinceEpoch());
            // The key holds the time in milliseconds since 1970, so it does not depend on the zone
            // or on whether the date was asked for first.
            QCOMPARE(item->hashKey(),
                     MediaItem::combinedKey({ fileItem->filename(), "100GOPRO",
                                              QString::number(expected.toMSecsSinceEpoch()), "1", "0" }));
            QCOMPARE(m_manager->itemForKey(item->hashKey()), fileItem);
            // A date set later is not answered from the instant kept before.
            const QDateTime later = expected.addSecs(3600);
            QVERIFY(item->update_dateTime(later));
            QCOMPARE(item->epochMSecs(), later.toMSecsSinceEpoch());
            // Setting the same date again counts as no change and returns false.
            QVERIFY(!item->update_dateTime(later));
        }
    }

    // The streaming reader gives what a whole QJsonDocument gives, for
    // replies of every shape and for texts that are not JSON at all.
    void readsAsTheDocumentRoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The rows give only the text; what to expect comes from the QJsonDocument reader. In the
        // two deep rows five levels already stand around the brackets: 1019 more make 1024, and
        // 1100 make 1105, so they lie on either side of the nesting limit of Qt's parser.
        const QList<QPair<const char *, QByteArray>> rows = {
            { "single files and groups",
              folderList(R"({"n":"GOPR0001.JPG","s":"7","mod":"60","ls":"-1","glrv":"1"},)"
                         R"({"n":"GP120001.JPG","g":"12","b":"1","l":"3","s":"10","mod":"5","t":"b","m":[]},)"
                         R"({"n":"G0120001.JPG","g":12,"b":1,"l":3,"s":30,"mod":5,"t":"t"})") },
            { "two folders",
              R"({"id":"1","media":[{"d":"100GOPRO","fs":[{"n":"A.JPG"}]},{"fs":[{"n":"B.JPG"}],"d":"101GOPRO"}]})" },
            { "folders of no use",
              R"({"media":[1,"x",null,[],{},{"d":{"x":1},"fs":[{"n":"A.JPG"}]},{"d":7,"fs":{}},{"d":"Z","fs":"x"}]})" },
            { "entries of no use", folderList(R"(1,"x",[],{},{"s":"7"},{"l":"3"},null,{"g":1,"n":[]})") },
            { "kind by key",
              folderList(R"({"ls":null},{"b":"1","n":"G0010001.JPG","ls":"1"},{"b":"2"},{"b":{},"l":"2"})") },
            { "repeated media, folder and entry keys",
              R"({"media":[{"d":"A","fs":[{"n":"X"}]}],"x":1,"media":"none","media":[{"fs":[{"n":"1"}],"d":"B",)"
              R"("fs":[{"n":"2","n":"3","s":"1","s":[1],"ls":1,"b":"4"}],"d":"C","d":{}},{"d":"D","fs":[{"n":"4"}],"fs":7}]})" },
            { "numbers as text",
              folderList(R"({"n":"A","s":" 42","mod":"+5"},{"n":"B","s":"0x10","mod":"12a"},)"
                         R"({"n":"C","s":"99999999999999999999","mod":"-9223372036854775808"},)"
                         R"({"n":"D","s":"\u0034\u0032","mod":"\t7\n"},{"n":"E","s":"","mod":"١٢"})") },
            { "numbers",
              folderList(R"({"n":1.5,"s":-0.5,"mod":1e18},{"n":-0,"s":9.3e18,"mod":-9.3e18},)"
                         R"({"n":9223372036854775807,"s":9223372036854775807,"mod":-9223372036854775808},)"
                         R"({"n":"G","b":-1,"l":1.9999,"g":1e2,"s":4.5e9},{"n":.5,"s":1.,"mod":0.e1})") },
            { "booleans and nulls",
              folderList(R"({"n":true,"s":true,"mod":false},{"n":null,"s":null,"b":false,"l":true})") },
            { "escapes in names",
              folderList("{\"n\":\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"},{\"n\":\"\\ud800\"},{\"n\":\"\\x\\q\"},"
                         "{\"n\":\"\\u00e9\\u20ac\"}") },
            { "non-ASCII names",
              folderList("{\"n\":\"\xc3\xa9t\xc3\xa9.JPG\"},{\"n\":\"\xef\xbb\xbf"
                         "BOM.JPG\"},{\"n\":\"\xf0\x9f\x98\x80\"},{\"n\":\"\\\xc3"
                         "A\"}") },
            { "non-ASCII keys", folderList("{\"\xef\xbb\xbfn\":\"BOM key\"},{\"n\xc3\xa9\":\"x\",\"n\":\"y\"}") },
            { "deep values skipped", folderList(R"({"n":"A","x":[[[[{"n":"B"}]]]],"s":{"s":{"s":1}}})") },
            { "top level array", R"([{"media":[{"d":"A","fs":[{"n":"X"}]}]}])" },
            { "media below the top", R"({"x":{"media":[{"d":"A","fs":[{"n":"X"}]}]}})" },
            { "byte order mark", "\xef\xbb\xbf" + folderList(R"({"n":"A"})") },
            { "text before", "HTTP/1.0 200 OK\r\n\r\n" + folderList(R"({"n":"A"})") },
            { "garbage after", folderList(R"({"n":"A"})") + "x" },
            { "bad number", folderList(R"({"n":"A","s":1e400})") },
            { "bad escape", folderList(R"({"n":"A\u12"})") },
            { "bad UTF-8", folderList("{\"n\":\"\xc0\x80\"}") },
            { "lone surrogate in UTF-8", folderList("{\"n\":\"\xed\xa0\x80\"}") },
            { "trailing comma", folderList(R"({"n":"A"},)") },
            { "repeated members around a bad one",
              R"({"media":[{"d":"100GOPRO","fs":[1 2],"fs":[{"n":"A.JPG"}]}]})" },
            { "too deep",
              R"({"media":[{"d":"A","fs":[{"n":"X","x":)" + QByteArray(1100, '[') + QByteArray(1100, ']') + "}]}]}" },
            { "deep but within bounds",
              R"({"media":[{"d":"A","fs":[{"n":"X","x":)" + QByteArray(1019, '[') + QByteArray(1019, ']') + "}]}]}" },
            { "empty", QByteArray() },
        };
        for (const auto &row : rows)
            QTest::newRow(row.first) << row.second;
        // Two camera replies that are not media lists, read from the test data folder.
        for (const char *name : { "gpControl-HERO5Black.json", "gpControl-Hero4Black.json" })
            QTest::newRow(name) << fileBytes(QStringLiteral(LUMIVANTA_TEST_DATA "/camera-replies/") + name);
        // The same generated card is sent in both styles, with numbers as JSON numbers and as
        // text.
        for (const bool numbers : { false, true }) {
            SimCard card;
            card.generateInMemory(400);
            card.setListStyle({ numbers, QByteArray() });
            QTest::newRow(numbers ? "simulator card, numbers" : "simulator card, text") << card.mediaListJson();
        }
    }

    void readsAsTheDocumentRoad()
    {
        QFETCH(QByteArray, json);
        const QByteArray difference = roadDifference(json);
        // The message holds both readings in full, so a failure shows where they part.
        QVERIFY2(difference.isEmpty(), difference.constData());
    }

    // A reply cut at every byte: an error with nothing listed, or the same
    // entries both ways.
    void cutRepliesReadAsTheDocumentRoad()
    {
        const QByteArray reply = folderList(
            R"({"n":"GOPR0001.JPG","s":"7","mod":60,"ls":"-1"},{"n":"G\u00c9.JPG","g":"1","b":"1","l":"2","s":2.5e3},)"
            R"({"n":"GOPR0002.JPG","s":"1","n":"GOPR0003.JPG","x":[true,false,null,{"y":-1.5e-3}]})");
        // The loop includes length 0, the empty reply, and the full length, the only one that may
        // succeed.
        for (int length = 0; length <= reply.size(); ++length) {
            const QByteArray cut = reply.left(length);
            const QByteArray difference = roadDifference(cut);
            QVERIFY2(difference.isEmpty(), (QByteArray::number(length) + ": " + difference).constData());
            // Starts with a fresh camera, so the counts below belong to this cut alone.
            init();
            const bool whole = length == reply.size();
            QCOMPARE(parse(cut), whole ? AppConstants::CR_Success : AppConstants::CR_Error);
            // Four items: GOPR0001.JPG, two from the group with range 1 to 2, and the last entry
            // under its second name, GOPR0003.JPG.
            QCOMPARE(m_manager->itemCount(), whole ? 4 : 0);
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
        // The order in which a folder is walked is not fixed; sorting keeps the printed lines
        // comparable from run to run.
        paths.sort();
        QVERIFY2(!paths.isEmpty(), "the folder holds no files");
        for (const QString &path : qAsConst(paths)) {
            init();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray reply = file.readAll();
            // Text before the first brace is dropped, as for a reply from the camera. A file
            // without any brace is passed on whole and then refused.
            const int brace = reply.indexOf('{');
            const AppConstants::CommandResult result = parse(brace < 0 ? reply : reply.mid(brace));
            int photos = 0, videos = 0;
            for (MediaItem *item : m_camera->mediaItems()->items()) {
                photos += item->mediaType() == MediaItem::MT_Photo ? 1 : 0;
                videos += item->mediaType() == MediaItem::MT_Video ? 1 : 0;
            }
            // An unreadable reply is only printed as such and does not fail the test; the figures
            // are there to be looked at.
            std::printf("%s: %d items, %d photos, %d videos%s\n", qPrintable(QDir(folder).relativeFilePath(path)),
                        m_camera->mediaItems()->count(), photos, videos,
                        result == AppConstants::CR_Success ? "" : " (not readable)");
            // Flushed after each file, so the lines already earned are out even if a later reply
            // ends the program.
            std::fflush(stdout);
        }
    }
};

QTEST_GUILESS_MAIN(TestGoProMediaList)
#include "tst_gopromedialist.moc"
