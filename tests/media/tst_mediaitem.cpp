/*
 * Exercises media items, the list model that holds them and the sorted, searchable view laid over
 * that model. A typical test builds items with fixed names, sizes and dates, appends them to a
 * list, attaches the view with setSourceModel and compares the names in view order. Other tests
 * count signals, to prove that a change is reported once or not at all. Most models and views are
 * paired with a QAbstractItemModelTester, which checks the model rules of Qt at each change while
 * the test goes on. The tests share no state, so they can run in any order or alone.
 */
#include "testmediaitem.h"

#include "media/mediaitemmodel.h"
#include "media/sortedmediaitemmodel.h"

#include <QAbstractItemModelTester>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Reads through the view's own rows, so the result reflects both search and sorting. The loop
// bound matters: get() answers nullptr for a row outside the view, and the result is dereferenced
// here without a check.
QStringList viewNames(const SortedMediaItemModel& view)
{
    QStringList names;
    for (int row = 0; row < view.rowCount(); ++row)
        names << view.get(row)->readableName();
    return names;
}

// The fill is needed because a new QImage of a given size starts with uninitialised pixels, which
// would make comparisons of images depend on chance.
QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies the
// rows for the slot of the same name and runs before it.
class TestMediaItems : public QObject
{
    Q_OBJECT
private slots:
    // Pins the key to a literal, so it must come out the same in each run and on each machine. A
    // hash seeded per process would fail here, and a changed formula would no longer find
    // thumbnails stored under the old keys.
    void keyOfKnownValues()
    {
        TestMediaItem item("abc", MediaItem::MT_Photo, 0, at(0));
        QCOMPARE(item.hashKey(), 2165740107u);
    }

    // Each row differs from the item of keyOfKnownValues in exactly one value, so a failing row
    // names the value that the key leaves out.
    void keyFollowsEveryValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("type");
        // The casts are required: Qt Test stops the run when the type streamed into a row is not
        // exactly the type declared for its column.
        QTest::newRow("name") << "abd" << qint64(0) << qint64(0) << int(MediaItem::MT_Photo);
        QTest::newRow("date") << "abc" << qint64(1) << qint64(0) << int(MediaItem::MT_Photo);
        QTest::newRow("date before 1970") << "abc" << qint64(-1) << qint64(0) << int(MediaItem::MT_Photo);
        QTest::newRow("size") << "abc" << qint64(0) << qint64(1) << int(MediaItem::MT_Photo);
        QTest::newRow("type") << "abc" << qint64(0) << qint64(0) << int(MediaItem::MT_Video);
    }

    void keyFollowsEveryValue()
    {
        QFETCH(QString, name);
        QFETCH(qint64, msecs);
        QFETCH(qint64, size);
        QFETCH(int, type);
        TestMediaItem item(name, MediaItem::MediaType(type), size, at(msecs));
        // The same literal as in keyOfKnownValues; the two have to change together, or this check
        // would pass without proving anything.
        QVERIFY(item.hashKey() != 2165740107u);
        // The key depends on the values only, so a second item of the same
        // values finds the same stored thumbnail.
        TestMediaItem twin(name, MediaItem::MediaType(type), size, at(msecs));
        QCOMPARE(twin.hashKey(), item.hashKey());
    }

    void informationText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("size");
        // Whole seconds. The row with 360000 is 100 * 3600, which shows that the hours grow to
        // three digits instead of wrapping into days.
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("tail");
        // The size as the readable name shows it, with two decimals.
        QTest::newRow("photo of 0.85 MB") << int(MediaItem::MT_Photo) << qint64(891290) << 0 << "Size: 0.85 MB\n";
        // A megabyte is 1048576 bytes here, so 1048575 bytes give 0.999999 and round up to 1.00.
        QTest::newRow("photo just under a megabyte") << int(MediaItem::MT_Photo) << qint64(1048575) << 0
                                                     << "Size: 1.00 MB\n";
        // Seven bytes are a known size, so the line appears even though it rounds to 0.00. Only a
        // size of exactly 0 leaves the line out.
        QTest::newRow("photo of a few bytes") << int(MediaItem::MT_Photo) << qint64(7) << 0 << "Size: 0.00 MB\n";
        // 13107200 / 1048576 is 12.5, and 3725 seconds are 3600 + 2 * 60 + 5, hence 01:02:05. The
        // duration is the last line and ends without a line break.
        QTest::newRow("video of an hour") << int(MediaItem::MT_Video) << qint64(13107200) << 3725
                                          << "Size: 12.50 MB\nDuration: 01:02:05.000";
        // A size not known is left out, not shown as 0.
        QTest::newRow("video of a hundred hours, size not known") << int(MediaItem::MT_Video) << qint64(0) << 360000
                                                                  << "Duration: 100:00:00.000";
        // A length not known is left out too: no video lasts 00:00:00.000.
        QTest::newRow("video, length not known")
            << int(MediaItem::MT_Video) << qint64(13107200) << 0 << "Size: 12.50 MB\n";
    }

    void informationText()
    {
        QFETCH(int, type);
        QFETCH(qint64, size);
        QFETCH(int, duration);
        QFETCH(QString, tail);
        const QDateTime date = at(1500000000000);
        TestMediaItem item("GOPR0001.MP4", MediaItem::MediaType(type), size, date);
        item.update_duration(duration);
        const QString text = item.getInformationText();
        // The expected date is formatted from the same QDateTime as the item's, so the comparison
        // does not depend on the time zone of the machine.
        QCOMPARE(text, "Name: GOPR0001.MP4\nDate: " + date.toString(Qt::TextDate) + "\n" + tail);
    }

    // Covers both uses of clone: given an item, it writes the values into it and returns that same
    // item; given nullptr, it creates a new one that the caller owns.
    void cloneKeepsWhatADownloadNeeds()
    {
        TestMediaItem source("GOPR0002.MP4", MediaItem::MT_Video, 4096, at(1000));
        source.update_duration(12);
        source.update_icon(filled(16, 12));
        // The tick and the URL copy support are set to the opposite of what the target has. The
        // checks further down expect the target to keep its own values, because clone does not
        // pass these two on.
        source.set_checked(true);
        source.update_supportsUrlCopy(false);

        // Name and date already equal the source's, while type and size differ. That is why
        // exactly two of the four spies below must see a signal.
        TestMediaItem target("GOPR0002.MP4", MediaItem::MT_Photo, 0, at(1000));
        QSignalSpy names(&target, &MediaItem::readableNameChanged);
        QSignalSpy dates(&target, &MediaItem::dateTimeChanged);
        QSignalSpy types(&target, &MediaItem::mediaTypeChanged);
        QSignalSpy sizes(&target, &MediaItem::fileSizeChanged);
        QCOMPARE(source.clone(&target), &target);
        QCOMPARE(target.mediaType(), MediaItem::MT_Video);
        QCOMPARE(target.fileSize(), qlonglong(4096));
        QCOMPARE(target.ownSize(), qlonglong(4096));
        QCOMPARE(target.duration(), 12);
        QCOMPARE(target.icon(), source.icon());
        QCOMPARE(target.hashKey(), source.hashKey());
        // Only what really changed is announced.
        QCOMPARE(names.count(), 0);
        QCOMPARE(dates.count(), 0);
        QCOMPARE(types.count(), 1);
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(target.checked(), false);
        QCOMPARE(target.supportsUrlCopy(), true);

        // A listed size that is not the file's own stays so in the copy.
        source.update_ownSize(0);
        std::unique_ptr<MediaItem> copy(source.clone(nullptr));
        // The copy has to be of the source's own class, not a plain MediaItem, so that overridden
        // behaviour survives the copying.
        QVERIFY(dynamic_cast<TestMediaItem*>(copy.get()));
        QCOMPARE(copy->getUrl(), source.getUrl());
        QCOMPARE(copy->hashKey(), source.hashKey());
        QCOMPARE(copy->fileSize(), qlonglong(4096));
        QCOMPARE(copy->ownSize(), qlonglong(0));

        // An item dated by an instant passes the instant on.
        TestMediaItem listed("GOPR0003.JPG", MediaItem::MT_Photo, 2048, qint64(1500000000123));
        // Only the date differs from the listed item. The first clone therefore announces one date
        // change, and the second, with both instants now equal, announces none.
        TestMediaItem earlier("GOPR0003.JPG", MediaItem::MT_Photo, 2048, qint64(1400000000000));
        QSignalSpy listedDates(&earlier, &MediaItem::dateTimeChanged);
        listed.clone(&earlier);
        QCOMPARE(earlier.epochMSecs(), qint64(1500000000123));
        QCOMPARE(earlier.dateTime(), listed.dateTime());
        QCOMPARE(earlier.hashKey(), listed.hashKey());
        QCOMPARE(listedDates.count(), 1);
        QCOMPARE(listedDates.at(0).at(0).toDateTime(), listed.dateTime());
        listed.clone(&earlier);
        QCOMPARE(listedDates.count(), 1);

        // Has to be set before the call, and the test fails if the message does not come. The
        // qualified call below bypasses the override and reaches the base class, which cannot
        // create an item and returns nullptr.
        QTest::ignoreMessage(QtDebugMsg, "MediaItem::clone is nullptr");
        QCOMPARE(source.MediaItem::clone(nullptr), nullptr);
    }

    // A copy is not itself in the list, so remove() has to find the listed item with the same
    // values. All four items share type, size and date; only the name singles out row 2.
    void removalFindsTheListedItemOfACopy()
    {
        MediaItemModel model;
        QAbstractItemModelTester tester(&model);
        for (const char* name : { "A.JPG", "B.JPG", "C.JPG", "D.JPG" })
            model.append(new TestMediaItem(name, MediaItem::MT_Photo, 10, at(5)));
        // A QPointer turns null when its object is destroyed, which lets the test see the deletion
        // without touching freed memory.
        QPointer<MediaItem> third = model.at(2);
        std::unique_ptr<MediaItem> copy(third->clone(nullptr));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        model.remove(copy.get());
        QCOMPARE(removed.count(), 1);
        // The arguments of rowsRemoved are parent, first and last, so index 1 is the first removed
        // row.
        QCOMPARE(removed.at(0).at(1).toInt(), 2);
        QCOMPARE(model.count(), 3);
        // The list deletes a removed item later, not at once. No event loop is running here, so
        // the pending deletion has to be delivered by hand before the pointer can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!third);
        QCOMPARE(copy->readableName(), QStringLiteral("C.JPG"));

        // Nothing listed matches: nothing happens.
        model.remove(copy.get());
        model.remove(static_cast<MediaItem*>(nullptr));
        QCOMPARE(removed.count(), 1);
    }

    // The item outside equals rows 1 and 2 alike. Only row 1 may go, and the second twin moves up
    // into its place.
    void removalOfAnUnlistedItemTakesOnlyTheFirstMatch()
    {
        MediaItemModel model;
        QAbstractItemModelTester tester(&model);
        model.append(new TestMediaItem("X.JPG", MediaItem::MT_Photo, 1, at(1)));
        model.append(new TestMediaItem("A.JPG", MediaItem::MT_Photo, 10, at(5)));
        model.append(new TestMediaItem("A.JPG", MediaItem::MT_Photo, 10, at(5)));
        MediaItem* second = model.at(2);
        TestMediaItem outside("A.JPG", MediaItem::MT_Photo, 10, at(5));
        model.remove(&outside);
        QCOMPARE(model.count(), 2);
        // Compares addresses, since the names of the twins could not tell which of them is left.
        QCOMPARE(model.at(1), second);
    }

    void displayAndDecoration()
    {
        MediaItemModel model;
        QAbstractItemModelTester tester(&model);
        model.append(new TestMediaItem("NOICON.JPG", MediaItem::MT_Photo, 1, at(1)));
        auto* withIcon = new TestMediaItem("ICON.JPG", MediaItem::MT_Photo, 1, at(1));
        // 160 x 120 is larger than the 80 x 80 a decoration may take. Scaled with its proportions
        // kept, it becomes the 80 x 60 expected below.
        withIcon->update_icon(filled(160, 120));
        model.append(withIcon);

        QCOMPARE(model.index(0).data(Qt::DisplayRole).toString(), QStringLiteral("NOICON.JPG"));
        // The placeholder is handed out as a QImage and a real thumbnail as a QPixmap, so the type
        // of the variant tells the two apart.
        const QVariant placeholder = model.index(0).data(Qt::DecorationRole);
        QCOMPARE(placeholder.userType(), int(QMetaType::QImage));
        QVERIFY(!model.defaultIcon().isNull());
        QCOMPARE(placeholder.value<QImage>(), model.defaultIcon());
        QVERIFY(model.defaultIcon().width() <= 80 && model.defaultIcon().height() <= 80);

        const QVariant thumbnail = model.index(1).data(Qt::DecorationRole);
        QCOMPARE(thumbnail.userType(), int(QMetaType::QPixmap));
        QCOMPARE(thumbnail.value<QPixmap>().size(), QSize(80, 60));
        // The list has two rows, so index(5) is invalid, and data() must answer with an empty
        // variant instead of reading past the end.
        QVERIFY(!model.data(model.index(5), Qt::DisplayRole).isValid());

        // A thumbnail arriving later refreshes the row.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.at(0)->update_icon(filled(8, 8));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    }

    // Items report their changes and their end to every list holding them;
    // a list that goes first hears nothing more.
    void listsFollowTheirItems()
    {
        // Lives on the heap so that it can be deleted in mid-test, while the item and the second
        // list live on.
        auto *first = new MediaItemModel;
        MediaItemModel second;
        QAbstractItemModelTester tester(&second);
        second.append(new TestMediaItem("A.JPG", MediaItem::MT_Photo, 1, at(1)));
        auto item = std::make_unique<TestMediaItem>("B.JPG", MediaItem::MT_Photo, 1, at(1));
        item->setParent(nullptr);
        first->append(item.get());
        second.append(item.get());
        // Releases the item from any parent gained by being appended. The unique_ptr must stay its
        // sole owner, because a QObject deletes its children and deleting the first list would
        // otherwise take the item along.
        item->setParent(nullptr);
        QSignalSpy firstChanged(first, &QAbstractItemModel::dataChanged);
        QSignalSpy secondChanged(&second, &QAbstractItemModel::dataChanged);

        // Pairs each role with a change that raises it. Each new value must differ from the
        // current one, as the setters return true only then, and the loop below insists on that.
        const struct {
            const char *role;
            std::function<bool()> change;
        } changes[] = {
            { "checked", [&] { return item->set_checked(true); } },
            { "dateTime", [&] { return item->update_dateTime(at(99)); } },
            { "readableName", [&] { return item->update_readableName("C.JPG"); } },
            { "icon", [&] { return item->update_icon(filled(4, 4)); } },
        };
        for (const auto &change : changes) {
            firstChanged.clear();
            secondChanged.clear();
            QVERIFY(change.change());
            QCOMPARE(firstChanged.count(), 1);
            QCOMPARE(secondChanged.count(), 1);
            // The item is at row 1 here, behind A.JPG. The third signal argument lists the changed
            // roles and must hold just the one concerned, so that views do not refresh more than
            // needed.
            QCOMPARE(secondChanged.at(0).at(0).toModelIndex().row(), 1);
            const auto roles = secondChanged.at(0).at(2).value<QVector<int>>();
            QCOMPARE(roles, QVector<int>{ second.roleForName(change.role) });
        }

        // The item outlives this list. Its next change must reach the second list once and must
        // not be delivered to the deleted one.
        delete first;
        secondChanged.clear();
        QVERIFY(item->set_checked(false));
        QCOMPARE(secondChanged.count(), 1);
        // After its removal the item still changes, but the list has stopped listening, so the
        // count stays at 1.
        second.remove(1);
        QVERIFY(item->set_checked(true));
        QCOMPARE(secondChanged.count(), 1);

        second.append(item.get());
        QCOMPARE(second.count(), 2);
        // Destroys the item while it is still listed. The list has to drop the row by itself, or
        // it would keep a dangling pointer.
        item.reset();
        QCOMPARE(second.count(), 1);
        QCOMPARE(second.at(0)->readableName(), QStringLiteral("A.JPG"));
    }

    void searchMatchesPartOfTheName()
    {
        MediaItemModel model;
        model.append(new TestMediaItem("GOPR0001.MP4", MediaItem::MT_Video, 13107200, at(2)));
        model.append(new TestMediaItem("IMG_0001.JPG", MediaItem::MT_Photo, 100, at(1)));
        SortedMediaItemModel view;
        QAbstractItemModelTester tester(&view);
        view.setSourceModel(&model);
        // Lower case finds the upper-case name: the search ignores case and needs only a part of
        // the name.
        view.set_searchPattern("gopr");
        QCOMPARE(viewNames(view), QStringList{ "GOPR0001.MP4" });
        // The pattern is plain text, not a wildcard. No name contains an asterisk, so nothing is
        // left in the view.
        view.set_searchPattern("*");
        QCOMPARE(view.rowCount(), 0);
        view.set_searchPattern(QString());
        QCOMPARE(view.rowCount(), 2);
        QCOMPARE(view.get(2), nullptr);
        QCOMPARE(view.get(-1), nullptr);
    }

    // The orders refer to the five items that sortOrders appends. Descending is the exact reverse
    // of ascending, ties included: with a.mp4 and b.jpg both dated 10, "newest first" ends with
    // b.jpg before a.mp4.
    void sortOrders_data()
    {
        QTest::addColumn<int>("sortType");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("videos first, by name") << int(SortedMediaItemModel::ST_Video) << true
                                               << QStringList{ "a.mp4", "d.mp4", "b.jpg", "c.jpg", "e.raw" };
        QTest::newRow("videos last") << int(SortedMediaItemModel::ST_Video) << false
                                     << QStringList{ "e.raw", "c.jpg", "b.jpg", "d.mp4", "a.mp4" };
        // Only photos form a group of their own; videos and the item of unknown type follow
        // together, ordered by name.
        QTest::newRow("photos first, others by name") << int(SortedMediaItemModel::ST_Image) << true
                                                      << QStringList{ "b.jpg", "c.jpg", "a.mp4", "d.mp4", "e.raw" };
        QTest::newRow("newest first") << int(SortedMediaItemModel::ST_Date) << false
                                      << QStringList{ "e.raw", "d.mp4", "c.jpg", "b.jpg", "a.mp4" };
        QTest::newRow("oldest first, same date by name") << int(SortedMediaItemModel::ST_Date) << true
                                                         << QStringList{ "a.mp4", "b.jpg", "c.jpg", "d.mp4", "e.raw" };
        // The sizes run 1, 5, 300, 500, 900 for c.jpg, e.raw, b.jpg, d.mp4 and a.mp4.
        QTest::newRow("smallest first") << int(SortedMediaItemModel::ST_FileSize) << true
                                        << QStringList{ "c.jpg", "e.raw", "b.jpg", "d.mp4", "a.mp4" };
        QTest::newRow("by name, descending") << int(SortedMediaItemModel::ST_Name) << false
                                             << QStringList{ "e.raw", "d.mp4", "c.jpg", "b.jpg", "a.mp4" };
    }

    void sortOrders()
    {
        QFETCH(int, sortType);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        MediaItemModel model;
        // Appended in an order that matches none of the expected ones, so a view that did not sort
        // at all would fail in each row.
        model.append(new TestMediaItem("c.jpg", MediaItem::MT_Photo, 1, at(20)));
        model.append(new TestMediaItem("a.mp4", MediaItem::MT_Video, 900, at(10)));
        model.append(new TestMediaItem("e.raw", MediaItem::MT_Unkown, 5, at(40)));
        model.append(new TestMediaItem("b.jpg", MediaItem::MT_Photo, 300, at(10)));
        model.append(new TestMediaItem("d.mp4", MediaItem::MT_Video, 500, at(30)));
        SortedMediaItemModel view;
        QAbstractItemModelTester tester(&view);
        view.setSourceModel(&model);
        QSignalSpy types(&view, &SortedMediaItemModel::sortTypeChanged);
        QSignalSpy directions(&view, &SortedMediaItemModel::sortAscendingChanged);

        // Sets type and direction in one step. Both properties read back the new values, yet
        // neither change signal is emitted, so whoever relies on those signals does not hear of
        // this call.
        view.sortBy(SortedMediaItemModel::SortType(sortType), ascending);
        QCOMPARE(viewNames(view), order);
        QCOMPARE(int(view.sortType()), sortType);
        QCOMPARE(view.sortAscending(), ascending);
        QCOMPARE(types.count(), 0);
        QCOMPARE(directions.count(), 0);
    }

    // By the size shown: a group photo's share of its group is no size of
    // its own, so until its own size is known it sorts as the smallest.
    void sizeOrderIsTheShownSize()
    {
        MediaItemModel model;
        // Listed with 90000 bytes but no size of its own. Sorting by the listed size would put it
        // after the 50000 of the other photo; an own size of 0 puts it first.
        auto *share = new TestMediaItem("G0010001.JPG", MediaItem::MT_Photo, 90000, at(10));
        share->update_ownSize(0);
        model.append(share);
        model.append(new TestMediaItem("GOPR0001.JPG", MediaItem::MT_Photo, 50000, at(10)));
        SortedMediaItemModel view;
        QAbstractItemModelTester tester(&view);
        view.setSourceModel(&model);
        view.sortBy(SortedMediaItemModel::ST_FileSize, true);
        QCOMPARE(viewNames(view), (QStringList{ "G0010001.JPG", "GOPR0001.JPG" }));
        share->update_ownSize(20000);
        QCOMPARE(viewNames(view), (QStringList{ "G0010001.JPG", "GOPR0001.JPG" }));
        // 70000 passes the other photo's 50000, so the row has to move at once, without another
        // call of sortBy. The 20000 before was still below it.
        share->update_ownSize(70000);
        QCOMPARE(viewNames(view), (QStringList{ "GOPR0001.JPG", "G0010001.JPG" }));
    }

    // Some names are ordered without asking the locale (equal names, names of
    // one length that differ only in digits, as in a burst); all must still
    // come out in the locale's order, mixed with names it is asked for.
    void nameOrderIsTheLocalesOrder()
    {
        // Mixes equal names, names of one length that differ in digits or only in case, numbers of
        // different length and a non-ASCII letter. That letter's literal is split after its bytes
        // because a hex escape would otherwise swallow the digits that follow.
        const QStringList names{ "G0010010.JPG (2.00 MB)", "G0010002.JPG (2.00 MB)", "G0020001.JPG (2.00 MB)",
                                 "G0010002.JPG (2.00 MB)", "g0010003.JPG (2.00 MB)", "G0010003.jpg (2.00 MB)",
                                 "G001000A.JPG (2.00 MB)", "G0019999.JPG (2.00 MB)", "G0010002.JPG (2.38 MB)",
                                 "G0010002.JPG (12.38 MB)", "GOPR10.JPG", "GOPR9.JPG", "GOPR0009.JPG",
                                 QString::fromUtf8("\xc3\x84" "0010001.JPG"), "A0010001.JPG", "a b.JPG", "a-b.JPG",
                                 "ab.JPG" };
        MediaItemModel model;
        for (const QString &name : names)
            model.append(new TestMediaItem(name, MediaItem::MT_Photo, 1, at(10)));
        // The expected order is computed with the running locale instead of being written down, so
        // the test holds whatever locale the machine uses.
        QStringList expected = names;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
        QStringList reversed = expected;
        std::reverse(reversed.begin(), reversed.end());
        SortedMediaItemModel view;
        view.setSourceModel(&model);
        // All items share one date, so sorting by date falls back to the name for each pair and
        // must give the same order as sorting by name.
        for (const auto sortType : { SortedMediaItemModel::ST_Name, SortedMediaItemModel::ST_Date }) {
            view.sortBy(sortType, true);
            QCOMPARE(viewNames(view), expected);
            view.sortBy(sortType, false);
            QCOMPARE(viewNames(view), reversed);
        }
    }

    // The view keeps the dates of the list's rows between changes: after
    // every kind of change it still orders the items by their dates as
    // they are now.
    void dateOrderFollowsTheList()
    {
        // Held by pointer so that the list can be destroyed before the view at the end of the
        // test.
        auto model = std::make_unique<MediaItemModel>();
        auto item = [](const QString &name, qint64 msecs) {
            return new TestMediaItem(name, MediaItem::MT_Photo, 1, at(msecs));
        };
        // The formula gives the dates 0, 2, 4, 1, 3, 0: out of order, and with f0 and f5 tied so
        // that the name has to decide.
        for (int i = 0; i < 6; ++i)
            model->append(item(QString("f%1.jpg").arg(i), (i * 7) % 5));
        SortedMediaItemModel view;
        QAbstractItemModelTester tester(&view);
        view.setSourceModel(model.get());
        view.sortBy(SortedMediaItemModel::ST_Date, true);
        // Reads the list and its dates afresh on each call, so it serves as the reference for
        // dates the view may have kept. It dereferences the model and must not be called once that
        // is reset.
        auto expected = [&model] {
            QList<MediaItem *> items = model->items();
            std::stable_sort(items.begin(), items.end(), [](const MediaItem *a, const MediaItem *b) {
                if (a->dateTime() != b->dateTime())
                    return a->dateTime() < b->dateTime();
                return QString::localeAwareCompare(a->readableName(), b->readableName()) < 0;
            });
            QStringList names;
            for (const MediaItem *listed : items)
                names << listed->readableName();
            return names;
        };
        QCOMPARE(viewNames(view), expected());
        // Run in this order, each step on the list the one before left behind, so the row numbers
        // only fit this sequence. The two date changes send an item to the far ends: 100 is later
        // than all others, -5 earlier.
        const std::vector<std::function<void()>> changes{
            [&] { model->insert(0, item("g.jpg", 3)); },
            [&] { model->remove(2); },
            [&] { model->move(0, 3); },
            [&] { model->at(1)->update_dateTime(at(100)); },
            [&] { model->at(4)->update_dateTime(at(-5)); },
            [&] { model->insertItems(1, { item("h.jpg", 2), item("i.jpg", 50) }); },
            [&] {
                // Fills the same rows with new items after emptying the list. Dates kept from the
                // old rows would show up here, as k.jpg (8) must come before j.jpg (9) although it
                // was appended later.
                model->clear();
                model->append(item("j.jpg", 9));
                model->append(item("k.jpg", 8));
            },
        };
        for (const auto &change : changes) {
            change();
            QCOMPARE(viewNames(view), expected());
        }
        // The view outlives its source and must turn empty, with get() answering nullptr instead
        // of an item of the destroyed list.
        model.reset();
        QCOMPARE(view.rowCount(), 0);
        QVERIFY(!view.get(0));
    }

    // No sort call is made before the first comparison, so that one fixes the defaults: by date,
    // descending.
    void startsNewestFirstAndFollowsTheProperties()
    {
        MediaItemModel model;
        model.append(new TestMediaItem("old.jpg", MediaItem::MT_Photo, 1, at(1)));
        model.append(new TestMediaItem("new.jpg", MediaItem::MT_Photo, 2, at(2)));
        SortedMediaItemModel view;
        QAbstractItemModelTester tester(&view);
        view.setSourceModel(&model);
        QCOMPARE(viewNames(view), (QStringList{ "new.jpg", "old.jpg" }));
        view.set_sortAscending(true);
        QCOMPARE(viewNames(view), (QStringList{ "old.jpg", "new.jpg" }));
        view.set_sortType(SortedMediaItemModel::ST_FileSize);
        view.set_sortAscending(false);
        QCOMPARE(viewNames(view), (QStringList{ "new.jpg", "old.jpg" }));
        // A later item joins the view in its place.
        model.append(new TestMediaItem("big.jpg", MediaItem::MT_Photo, 9, at(0)));
        // big.jpg has the largest size but the oldest date. Its first place proves that the view
        // now sorts by size and puts new rows where they belong; by date it would come last.
        QCOMPARE(viewNames(view), (QStringList{ "big.jpg", "new.jpg", "old.jpg" }));
    }
};

// The test needs a GUI application object because it creates pixmaps. The include after it brings
// in the moc output, which a Q_OBJECT class defined in a source file requires.
QTEST_MAIN(TestMediaItems)
#include "tst_mediaitem.moc"
