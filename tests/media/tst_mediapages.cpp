#include "mediapagesupport.h"
#include "quickpagetest.h"

#include "camera/credentialstore.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "media/sortedmediaitemmodel.h"
#include "settings/globalsettings.h"
#include "urlrecorder.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace QuickPageTest;

// The interface's accent, as the style configuration gives it.
static const char* const GlobalAccent = "#ff9800";

// The three media pages in the application's own window, driven by mouse and
// keyboard at the sizes of a laptop and of a full-HD screen. With
// LUMIVANTA_PAGE_SHOTS naming a folder, the pictures of the pages stay there.
class TestMediaPages : public QObject
{
    Q_OBJECT

    MainWindow m_main;
    InMemoryCredentialStore m_secrets;
    UrlRecorder m_urls;
    std::unique_ptr<MediaCamera> m_camera;

    QObject* stack() const { return m_main.window->findChild<QObject*>(QStringLiteral("stackView")); }
    int depth() const { return stack()->property("depth").toInt(); }
    QQuickItem* currentPage() const { return stack()->property("currentItem").value<QQuickItem*>(); }

    bool pageShown(const char* name)
    {
        return QTest::qWaitFor([this, name] {
            QQuickItem* page = currentPage();
            return page && page->objectName() == QLatin1String(name) && !stack()->property("busy").toBool();
        }, TestTime::ms(5000));
    }

    QObject* openPopup(QQuickItem* page)
    {
        QObject* menu = page->findChild<QObject*>(QStringLiteral("popupMenu"));
        return waitUntilOpened(menu) ? menu : nullptr;
    }

    void shot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("LUMIVANTA_PAGE_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QTest::qWait(200);
        m_main.window->screen()->grabWindow(m_main.window->winId()).save(folder + "/" + name + ".png");
    }

    void resize(const QSize& size)
    {
        m_main.window->resize(size);
        QTRY_COMPARE(m_main.window->size(), size);
    }

    // Header, content and footer lie one under the other, and no button of
    // the footer is stretched.
    void checkLayout(QQuickItem* page, QQuickItem* content)
    {
        QQuickItem* header = itemProperty(page, "header");
        QQuickItem* footer = itemProperty(page, "footer");
        QVERIFY(header && footer && content);
        const QRectF top = header->mapRectToScene(header->boundingRect());
        const QRectF middle = content->mapRectToScene(content->boundingRect());
        const QRectF bottom = footer->mapRectToScene(footer->boundingRect());
        QVERIFY2(top.bottom() <= middle.top() + 0.5, "the content lies under the header");
        QVERIFY2(middle.bottom() <= bottom.top() + 0.5, "the content lies under the footer");
        QVERIFY(middle.width() <= m_main.window->width());
        const auto buttons = footer->findChildren<QQuickItem*>();
        for (QQuickItem* button : buttons) {
            if (button->inherits("QQuickAbstractButton") && button->isVisible())
                QVERIFY2(button->width() <= 320, "a footer button is stretched");
        }
    }

    // What the user sees a fifth into the row's progress bar.
    QColor barColour(QQuickItem* row)
    {
        QQuickItem* bar = findItem(row, "progress");
        if (!bar)
            return QColor();
        const QPointF point = bar->mapToScene(QPointF(bar->width() * 0.2, bar->height() / 2));
        const QImage image = m_main.window->screen()->grabWindow(m_main.window->winId()).toImage();
        return image.pixelColor(point.toPoint());
    }

    QImage thumbnail(Qt::GlobalColor colour)
    {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

private slots:
    void initTestCase()
    {
        CredentialStore::setInstance(&m_secrets);
        m_urls.install();
        QVERIFY(m_main.open());
        m_camera.reset(new MediaCamera);
        m_camera->setCapabilities(true);
        m_camera->update_connectionState(AbstractCamera::CS_Connected);
    }

    void cleanup()
    {
        emit m_main.manager()->requestAllSubViewsClose();
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stack()->property("busy").toBool());
    }

    void cleanupTestCase()
    {
        delete m_main.engine;
        m_camera.reset();
    }

    void mediaBrowserShowsTheCardAndTicksByKeyboardAndMouse_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("laptop") << QSize(1366, 730);
        QTest::newRow("full HD") << QSize(1920, 1050);
    }
    void mediaBrowserShowsTheCardAndTicksByKeyboardAndMouse()
    {
        QFETCH(QSize, windowSize);
        resize(windowSize);
        m_camera->mediaItems()->clear();
        m_camera->refreshes.clear();
        MediaItem* photo = m_camera->add("GOPR0001.JPG (3.20 MB)", MediaItem::MT_Photo, 3355443, 3000);
        photo->update_icon(thumbnail(Qt::darkCyan));
        m_camera->add("GOPR0002.MP4 (120.00 MB)", MediaItem::MT_Video, 125829120, 2000);
        for (int i = 3; i < 30; ++i)
            m_camera->add(QStringLiteral("GOPR%1.JPG").arg(i, 4, 10, QLatin1Char('0')), MediaItem::MT_Photo, 1000, 1000 - i);

        emit m_main.manager()->showMediaManager(m_camera.get());
        QVERIFY(pageShown("mediaBrowserPage"));
        QCOMPARE(m_camera->refreshes.size(), 1);
        m_camera->refreshes.takeFirst()(AppConstants::CR_Success, QString(), QByteArray());
        QTRY_VERIFY(!m_main.onlyDialog());
        QQuickItem* page = currentPage();
        auto* grid = qobject_cast<QQuickItem*>(findItem(page, "mediaGrid"));
        QVERIFY(grid);
        checkLayout(page, grid);
        // Newest first.
        QQuickItem* first = findItem(grid, "mediaCell_0");
        QVERIFY(first);
        QCOMPARE(findItem(first, "name")->property("text").toString(), photo->readableName());
        QVERIFY(!findItem(first, "thumbnail")->property("empty").toBool());
        QVERIFY(findItem(findItem(grid, "mediaCell_1"), "thumbnail")->property("empty").toBool());
        shot(QStringLiteral("media-browser-%1").arg(windowSize.width()));

        click(first);
        QVERIFY(photo->checked());
        QVERIFY(findItem(first, "checkBox")->property("checked").toBool());
        // Space ticks the current cell; the arrow keys move it.
        grid->forceActiveFocus();
        QTest::keyClick(m_main.window, Qt::Key_Right);
        QTest::keyClick(m_main.window, Qt::Key_Space);
        QVERIFY(m_camera->mediaItems()->at(1)->checked());
        QTest::keyClick(m_main.window, Qt::Key_Left);
        QTest::keyClick(m_main.window, Qt::Key_Space);
        QVERIFY(!photo->checked());

        // Enter opens the file's menu; Escape closes it again.
        QTest::keyClick(m_main.window, Qt::Key_Return);
        QObject* menu = openPopup(page);
        QVERIFY(menu);
        QCOMPARE(menu->property("count").toInt(), 5);
        shot(QStringLiteral("media-browser-menu-%1").arg(windowSize.width()));
        QTest::keyClick(m_main.window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QTRY_COMPARE(page->property("controller").value<QObject*>()->property("popupMenuEntries")
                         .value<MenuInfoItemList*>()->count(), 0);
        QTRY_VERIFY(grid->hasActiveFocus());
        QCOMPARE(depth(), 2);

        // A double click hands the camera's URL to the desktop.
        m_urls.urls.clear();
        QQuickItem* second = findItem(grid, "mediaCell_1");
        QTest::mouseDClick(m_main.window, Qt::LeftButton, Qt::NoModifier,
                           second->mapToScene(QPointF(second->width() / 2, second->height() / 2)).toPoint());
        QTRY_COMPARE(m_urls.urls.size(), 1);

        // The list hears which cells are on screen, whole or in part, as the
        // grid scrolls: their thumbnails come first.
        MediaItemModel* list = m_camera->mediaItems();
        const int columns = int(grid->width()) / 200;
        const int rows = int(std::ceil(grid->height() / 140));
        QCOMPARE(list->shownView(), page->property("controller").value<QObject*>()->property("sortedMedia")
                                        .value<SortedMediaItemModel*>());
        QTRY_COMPARE(list->firstShownRow(), 0);
        QCOMPARE(list->lastShownRow(), qMin(list->count(), rows * columns) - 1);
        grid->setProperty("contentY", 140 * 2 + 70);
        QTRY_COMPARE(list->firstShownRow(), 2 * columns);
        QCOMPARE(list->lastShownRow(), qMin(list->count(), (2 + int(std::ceil((grid->height() + 70) / 140))) * columns) - 1);
    }

    // Cells are taken from a pool as the grid scrolls: one whose box was
    // ticked by a click shows the tick of the file it shows next, not the
    // one before.
    void reusedCellsShowTheirOwnFilesTick()
    {
        m_camera->mediaItems()->clear();
        m_camera->refreshes.clear();
        for (int i = 1; i <= 300; ++i)
            m_camera->add(QStringLiteral("GOPR%1.JPG").arg(i, 4, 10, QLatin1Char('0')), MediaItem::MT_Photo, 1000, 1000 - i);
        emit m_main.manager()->showMediaManager(m_camera.get());
        QVERIFY(pageShown("mediaBrowserPage"));
        m_camera->refreshes.takeFirst()(AppConstants::CR_Success, QString(), QByteArray());
        QTRY_VERIFY(!m_main.onlyDialog());
        auto* grid = qobject_cast<QQuickItem*>(findItem(currentPage(), "mediaGrid"));
        QVERIFY(grid);
        QQuickItem* first = findItem(grid, "mediaCell_0");
        QVERIFY(first);
        click(findItem(first, "checkBox"));
        QVERIFY(m_camera->mediaItems()->at(0)->checked());

        auto ticksMatch = [grid] {
            int seen = 0;
            for (QQuickItem* cell : grid->property("contentItem").value<QQuickItem*>()->childItems()) {
                auto* item = cell->property("mediaItem").value<MediaItem*>();
                if (!cell->objectName().startsWith("mediaCell_") || !cell->isVisible() || !item)
                    continue;
                ++seen;
                if (findItem(cell, "checkBox")->property("checked").toBool() != item->checked())
                    return false;
            }
            return seen > 0;
        };
        for (const qreal y : {140.0 * 20, 140.0 * 40, 0.0}) {
            grid->setProperty("contentY", y);
            QTRY_VERIFY(ticksMatch());
        }
        QVERIFY(findItem(findItem(grid, "mediaCell_0"), "checkBox")->property("checked").toBool());
    }

    // The question a menu entry opens by mouse holds the focus on its default
    // button (the safe No), as one opened by key does, and the page behind
    // shows no ring.
    void aQuestionOpenedByMouseHasTheFocusOnItsDefaultButton()
    {
        resize(QSize(1366, 730));
        m_camera->mediaItems()->clear();
        m_camera->refreshes.clear();
        m_camera->add("GOPR0001.JPG", MediaItem::MT_Photo, 1000, 3000);
        m_camera->add("GOPR0002.JPG", MediaItem::MT_Photo, 1000, 2000);
        emit m_main.manager()->showMediaManager(m_camera.get());
        QVERIFY(pageShown("mediaBrowserPage"));
        m_camera->refreshes.takeFirst()(AppConstants::CR_Success, QString(), QByteArray());
        QQuickItem* page = currentPage();
        QQuickItem* grid = findItem(page, "mediaGrid");
        QTRY_VERIFY(findItem(grid, "mediaCell_1"));
        // Keyboard first, so that the grid holds the focus and shows its ring.
        grid->forceActiveFocus(Qt::TabFocusReason);
        click(findItem(grid, "mediaCell_0"));
        click(findItem(grid, "mediaCell_1"), Qt::RightButton);
        QObject* menu = openPopup(page);
        QVERIFY(menu);
        QQuickItem* entry = nullptr;
        const auto items = m_main.window->findChildren<QQuickItem*>();
        for (QQuickItem* item : items) {
            if (item->inherits("QQuickMenuItem") && item->property("text").toString() == QLatin1String("Delete") && item->isVisible())
                entry = item;
        }
        QVERIFY(entry);
        click(entry);
        QObject* dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&]() { return (dialog = m_main.onlyDialog()) && dialog->property("opened").toBool(); }, TestTime::ms(5000)));
        QTRY_VERIFY(!menu->property("visible").toBool());
        // A delete question opens on its safe answer.
        QQuickItem* no = findItem(itemProperty(dialog, "footer"), "rejectButton");
        QVERIFY(no);
        QTRY_VERIFY(no->hasActiveFocus());
        QVERIFY(!grid->hasActiveFocus());
        shot(QStringLiteral("media-question-by-mouse"));
        // No keeps the file, and the keyboard goes on in the grid.
        QTest::keyClick(m_main.window, Qt::Key_Escape);
        QTRY_VERIFY(!m_main.onlyDialog());
        QTRY_VERIFY(grid->hasActiveFocus());
        QCOMPARE(m_camera->mediaItems()->count(), 2);
    }

    void mediaBrowserClosesWhenTheCameraGoes()
    {
        emit m_main.manager()->showMediaManager(m_camera.get());
        QVERIFY(pageShown("mediaBrowserPage"));
        m_camera->refreshes.takeFirst()(AppConstants::CR_Success, QString(), QByteArray());
        m_camera->update_connectionState(AbstractCamera::CS_Disconnected);
        QTRY_COMPARE(depth(), 1);
        m_camera->update_connectionState(AbstractCamera::CS_Connected);
    }

    void downloadPageShowsTheQueue()
    {
        resize(QSize(1366, 730));
        MediaDownloadManager* queue = m_main.manager()->mediaDownloader();
        queue->clear();
        const QList<MediaDownloadItem::DownloadStatus> statuses{ MediaDownloadItem::DS_Finished,
                                                                 MediaDownloadItem::DS_Downloading,
                                                                 MediaDownloadItem::DS_Failed,
                                                                 MediaDownloadItem::DS_Pending,
                                                                 MediaDownloadItem::DS_Canceled };
        qint64 taken = 1000;
        for (MediaDownloadItem::DownloadStatus status : statuses) {
            // A file of its own for each entry: one file is queued once at a time.
            TestMediaItem media("GOPR0001.JPG", MediaItem::MT_Photo, 2048, at(taken++));
            media.update_icon(thumbnail(Qt::darkYellow));
            MediaDownloadItem* item = m_camera->createMediaDownloadItem(&media, CommandCallback(), false, QString());
            item->update_downloadStatus(status);
            // The failed entry got the whole body and failed its check after;
            // the finished one is an empty file, whose progress counts nothing.
            const bool whole = status == MediaDownloadItem::DS_Failed;
            item->update_downloadProgress(whole ? 100 : status == MediaDownloadItem::DS_Finished ? 0 : 40);
        }
        // The photo library took the finished file; the entry knows where to.
        QTemporaryDir library;
        const QString moved = library.filePath("GOPR0001.JPG");
        QFile file(moved);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        queue->at(0)->update_downloadedFilePath(moved);
        queue->at(0)->update_keptOnCameraReason(QStringLiteral("No verified copy."));
        emit m_main.manager()->showDownloadManager();
        QVERIFY(pageShown("downloadManagerPage"));
        QQuickItem* page = currentPage();
        auto* list = findItem(page, "downloadList");
        QVERIFY(list);
        checkLayout(page, list);
        QTRY_VERIFY(findItem(list, "downloadRow_3"));
        QQuickItem* failed = findItem(list, "downloadRow_2");
        QCOMPARE(findItem(failed, "status")->property("text").toString(), QStringLiteral("Failed"));
        QCOMPARE(findItem(failed, "status")->property("color").value<QColor>(), QColor("red"));
        QCOMPARE(findItem(findItem(list, "downloadRow_3"), "progress")->property("value").toDouble(), 0.4);
        // A finished entry shows a full bar and where its file is now; a
        // failed one never looks finished.
        QQuickItem* done = findItem(list, "downloadRow_0");
        QCOMPARE(findItem(done, "progress")->property("value").toDouble(), 1.0);
        QVERIFY(findItem(failed, "progress")->property("value").toDouble() < 1.0);
        QCOMPARE(findItem(done, "place")->property("text").toString(),
                 QStringLiteral("Saved as GOPR0001.JPG in %1").arg(QDir::toNativeSeparators(library.path())));
        QVERIFY(!findItem(failed, "place"));
        QCOMPARE(findItem(done, "status")->property("text").toString(),
                 QStringLiteral("Finished; it stays on the camera: No verified copy."));
        QTRY_VERIFY(findItem(list, "downloadRow_4"));
        shot(QStringLiteral("download-manager"));
        // Only a finished entry has a bar in the accent colour; one that
        // ended short shows how far it got in its status colour.
        QCOMPARE(barColour(findItem(list, "downloadRow_0")), QColor(GlobalAccent));
        QCOMPARE(barColour(findItem(list, "downloadRow_2")), QColor("red"));
        QCOMPARE(barColour(findItem(list, "downloadRow_4")), QColor("magenta"));

        // A double click opens the file where the photo library put it.
        m_urls.urls.clear();
        QQuickItem* finished = findItem(list, "downloadRow_0");
        const QPoint centre = finished->mapToScene(QPointF(finished->width() / 2, finished->height() / 2)).toPoint();
        QTest::mouseDClick(m_main.window, Qt::LeftButton, Qt::NoModifier, centre);
        QTRY_COMPARE(m_urls.urls, QList<QUrl>{ QUrl::fromLocalFile(moved) });
        // The menu that a single click opens stays shut.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 200);
        QVERIFY(!page->findChild<QObject*>(QStringLiteral("popupMenu"))->property("visible").toBool());

        // A click opens the entry's menu: a running one cannot be removed.
        click(findItem(list, "downloadRow_1"));
        QObject* menu = openPopup(page);
        QVERIFY(menu);
        QCOMPARE(menu->property("count").toInt(), 2);
        QTest::keyClick(m_main.window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        // Keyboard: down to the failed entry, Enter, and its menu has Remove.
        list->forceActiveFocus();
        QTest::keyClick(m_main.window, Qt::Key_Down);
        QTest::keyClick(m_main.window, Qt::Key_Return);
        QVERIFY(openPopup(page));
        QCOMPARE(menu->property("count").toInt(), 2);
        QTest::keyClick(m_main.window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        queue->clear();
        QTRY_VERIFY(findItem(page, "emptyText"));
    }

    void localMediaPageListsTheDownloadFolder()
    {
        resize(QSize(1366, 730));
        const QString folder = GlobalSettings::instance()->lastMediaExportPath();
        QDir().mkpath(folder);
        for (const char* name : { "GOPR0101.JPG", "GOPR0102.MP4", "GOPR0103.MP4.part" }) {
            QFile file(folder + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("data");
        }
        emit m_main.manager()->showLocaMediaManager();
        QVERIFY(pageShown("localMediaPage"));
        QQuickItem* page = currentPage();
        auto* grid = findItem(page, "mediaGrid");
        checkLayout(page, grid);
        QTRY_COMPARE(grid->property("count").toInt(), 2);
        shot(QStringLiteral("local-media"));
        // A click opens the file's menu, it does not tick it.
        click(findItem(grid, "mediaCell_0"));
        QObject* menu = openPopup(page);
        QVERIFY(menu);
        QCOMPARE(menu->property("count").toInt(), 3);
        shot(QStringLiteral("local-media-menu"));
        QTest::keyClick(m_main.window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        for (const char* name : { "GOPR0101.JPG", "GOPR0102.MP4", "GOPR0103.MP4.part" })
            QFile::remove(folder + "/" + name);
    }
};

QTEST_MAIN(TestMediaPages)
#include "tst_mediapages.moc"
