#include "mediarig.h"

#include "media/gopromediaitem.h"
#include "media/mediathumbnails.h"
#include "media/sortedmediaitemmodel.h"
#include "platform/ios/newfileevent.h"
#include "storage/databasemanager.h"

#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int Photos = 200;

QString photoName(int number)
{
    return QStringLiteral("GOPR%1.JPG").arg(number, 4, 10, QLatin1Char('0'));
}

// The photos whose thumbnails the camera was asked for, in the order asked.
QStringList requestedPhotos(const CameraSimulator &sim)
{
    QStringList names;
    for (const SimRequestRecord &request : sim.requestsTo("/gp/gpMediaMetadata", "media"))
        names << QString::fromLatin1(request.queryValue("p")).section(QLatin1Char('/'), -1);
    return names;
}

// Takes the files the queue hands to the platform.
struct NewFileCatcher : QObject
{
    bool caught = false;
    QImage thumbnail;

    NewFileCatcher() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != NewFileEvent::eventType())
            return false;
        auto *file = static_cast<NewFileEvent *>(event);
        if (file->action() == NewFileEvent::NFA_SaveToGallery) {
            caught = true;
            thumbnail = file->thumbnail();
        }
        return true;
    }
};

} // namespace

// Thumbnails follow what the grid shows: the rows on screen are fetched
// first, a scroll puts the rows that come into view first, the database's
// pictures are shown without asking the camera, and decoded pictures are held
// for the rows near the screen only.
class TestMediaThumbnails : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    MediaRig m_rig;
    std::unique_ptr<SortedMediaItemModel> m_view;

    // The names of the view's rows first to last.
    QStringList rowNames(int first, int last) const
    {
        QStringList names;
        for (int row = first; row <= last; ++row)
            names << m_view->get(row)->getReadablename(false);
        return names;
    }

    QStringList namesHolding() const
    {
        QStringList names;
        for (int row = 0; row < m_view->rowCount(); ++row) {
            if (!m_view->get(row)->icon().isNull())
                names << m_view->get(row)->getReadablename(false);
        }
        return names;
    }

    bool rowsShown(int first, int last) const
    {
        for (int row = first; row <= last; ++row) {
            if (m_view->get(row)->icon().isNull())
                return false;
        }
        return true;
    }

    bool allStored() const
    {
        for (MediaItem *item : m_rig.camera->mediaItems()->items()) {
            if (!DatabaseManager::instance()->hasThumbnail(item->hashKey()))
                return false;
        }
        return true;
    }

    void show(int first, int last) { m_rig.camera->mediaItems()->showRows(m_view.get(), first, last); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        DatabaseManager::initDatabase(m_folder.path(), QStringLiteral("main.db"));
        QVERIFY(m_rig.start());
        // Numbered in the order they were taken; the grid shows the newest first.
        for (int number = 1; number <= Photos; ++number)
            m_rig.sim.card().addFile("100GOPRO", photoName(number), SimCard::makeJpeg(320, 240, number), 1000 + number);
        m_view.reset(new SortedMediaItemModel);
        m_view->setSourceModel(m_rig.camera->mediaItems());
    }

    void cleanupTestCase()
    {
        m_view.reset();
        m_rig.camera.reset();
        delete DatabaseManager::instance();
    }

    void init()
    {
        DatabaseManager::instance()->clearThumbnails(TT_CameraMedia);
        m_rig.sim.clearRequests();
    }

    void rowsOnScreenComeFirstAndScrollingMovesThemToTheFront()
    {
        show(0, 9);
        QCOMPARE(m_rig.refresh(true), 0);
        QTRY_VERIFY(rowsShown(0, 9));
        // The screen, then the rows below it, in the grid's order.
        QTRY_VERIFY(requestedPhotos(m_rig.sim).size() >= 30);
        QCOMPARE(requestedPhotos(m_rig.sim).mid(0, 30), rowNames(0, 29));

        const int asked = requestedPhotos(m_rig.sim).size();
        show(150, 159);
        QTRY_VERIFY(rowsShown(150, 159));
        QTRY_VERIFY(requestedPhotos(m_rig.sim).size() >= asked + 12);
        // One request may have been on its way already.
        const QStringList after = requestedPhotos(m_rig.sim).mid(asked);
        const int start = after.indexOf(rowNames(150, 150).constFirst());
        QVERIFY2(start >= 0 && start <= 1, qPrintable(after.join(' ')));
        QCOMPARE(after.mid(start, 10), rowNames(150, 159));

        // Every thumbnail comes in the end, each asked for once.
        QTRY_COMPARE_WITH_TIMEOUT(requestedPhotos(m_rig.sim).size(), Photos, 20000);
        const QStringList all = requestedPhotos(m_rig.sim);
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), Photos);
    }

    void storedThumbnailsNeedNoRequest()
    {
        show(0, 9);
        QCOMPARE(m_rig.refresh(true), 0);
        QTRY_VERIFY_WITH_TIMEOUT(allStored(), 20000);

        m_rig.sim.clearRequests();
        show(40, 49);
        QCOMPARE(m_rig.refresh(true), 0);
        QTRY_VERIFY(rowsShown(40, 49));
        show(180, 189);
        QTRY_VERIFY(rowsShown(180, 189));
        // Time for the walk through the other rows to find nothing to fetch.
        QTest::qWait(300);
        QCOMPARE(requestedPhotos(m_rig.sim), QStringList());
    }

    // "Clear cache" empties the store: pictures fetched just before it and
    // not yet saved do not come back after it.
    void clearedStoreStaysClearOfEarlierPictures()
    {
        show(0, 9);
        QCOMPARE(m_rig.refresh(true), 0);
        QTRY_VERIFY(rowsShown(0, 9));
        DatabaseManager::instance()->clearThumbnails(TT_CameraMedia);
        QTest::qWait(MediaThumbnails::SaveDelayMs + 300);
        for (int row = 0; row <= 9; ++row)
            QVERIFY(!DatabaseManager::instance()->hasThumbnail(m_view->get(row)->hashKey()));
    }

    // However long the card, only the pictures of the rows near the screen
    // stay decoded; the others come back from the database.
    void holdsPicturesNearTheScreenOnly()
    {
        show(0, 9);
        QCOMPARE(m_rig.refresh(true), 0);
        QTRY_VERIFY_WITH_TIMEOUT(allStored(), 20000);
        // The screen and a margin of MinNearRows below it.
        QTRY_COMPARE(namesHolding(), rowNames(0, 33));

        show(100, 109);
        QTRY_COMPARE(namesHolding(), rowNames(76, 133));

        m_rig.sim.clearRequests();
        show(0, 9);
        QTRY_COMPARE(namesHolding(), rowNames(0, 33));
        QCOMPARE(requestedPhotos(m_rig.sim), QStringList());
    }

    // The store keeps the camera's own JPEG, byte for byte, not a PNG made
    // of it.
    void storesTheCamerasPictureAsItCame()
    {
        show(0, 9);
        QCOMPARE(m_rig.refresh(true), 0);
        QTRY_VERIFY_WITH_TIMEOUT(allStored(), 20000);
        for (int row : {0, 5, 150}) {
            MediaItem *item = m_view->get(row);
            const QString name = item->getReadablename(false);
            QCOMPARE(DatabaseManager::instance()->loadThumbnailData(item->hashKey()),
                     m_rig.sim.card().thumbnail(QStringLiteral("100GOPRO"), name));
        }
    }

    // A finished download hands the file's thumbnail on with the file even
    // when its row is far from the screen and holds no picture.
    void downloadOfAFarFileCarriesItsThumbnail()
    {
        show(0, 9);
        QCOMPARE(m_rig.refresh(true), 0);
        QTRY_VERIFY_WITH_TIMEOUT(allStored(), 20000);
        MediaItem *far = m_view->get(150);
        QTRY_VERIFY(far->icon().isNull());
        NewFileCatcher catcher;
        MediaDownloadManager::instance(this);
        MediaDownloadItem *entry = m_rig.camera->createMediaDownloadItem(far, CommandCallback(), false, m_folder.path());
        QTRY_VERIFY(entry->hasEnded());
        QCOMPARE(entry->downloadStatus(), MediaDownloadItem::DS_Finished);
        QTRY_VERIFY(catcher.caught);
        QVERIFY(!catcher.thumbnail.isNull());
    }
};

QTEST_GUILESS_MAIN(TestMediaThumbnails)
#include "tst_mediathumbnails.moc"
