#include "media/qmlmediabrowserhelperobject.h"

#include "app/abstractappmanager.h"
#include "app/appmanager.h"
#include "camera/abstractcamera.h"
#include "media/mediadownloadmanager.h"
#include "media/mediaitem.h"
#include "media/mediaitemmodel.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/questionobject.h"
#include "storage/databasemanager.h"
#include "texts/fontawesomesymbols.h"
#include "texts/translator.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace {

void ignoreResult(AppConstants::CommandResult, const QString &, const QByteArray &) {}

} // namespace

QmlMediaBrowserHelperObject::QmlMediaBrowserHelperObject(QObject *parent)
    : AbstractQmlHelper(parent)
    , m_popupMenuEntries(new MenuInfoItemList(this))
    , m_sortedMedia(new SortedMediaItemModel(this))
{
    connect(this, &QmlMediaBrowserHelperObject::cameraChanged, this, &QmlMediaBrowserHelperObject::fillMenus);
}

bool QmlMediaBrowserHelperObject::set_camera(AbstractCamera *camera)
{
    if (m_camera == camera)
        return false;
    m_camera = camera;
    emit cameraChanged(camera);
    return true;
}

void QmlMediaBrowserHelperObject::showMessage(const QString &title, const QString &message)
{
    if (AbstractAppManager *manager = appManager())
        emit manager->showMessageDialog(title, message);
}

void QmlMediaBrowserHelperObject::fillMenus()
{
    if (!m_camera || !appManager())
        return;
    m_sortedMedia->setSourceModel(m_camera->mediaItems());
    // Thumbnails follow this view's order from the start, before the grid
    // says which rows it shows.
    m_camera->mediaItems()->showRows(m_sortedMedia, 0, -1);
    refreshMediaItems();
    if (m_menusFilled)
        return;
    m_menusFilled = true;

    Translator *texts = Translator::instance();
    FontAwesomeSymbols *glyphs = FontAwesomeSymbols::instance();

    MenuInfoItem *select = topMenus()->addMenuEntry(texts->strSelect(), glyphs->fa_check_square(), true);
    MenuInfoItemList *selectEntries = select->subMenus();
    connect(selectEntries->addMenuEntry(texts->strSelectAll(), glyphs->fa_check(), true), &MenuInfoItem::triggered, this,
            [this] { changeSelect(true); });
    connect(selectEntries->addMenuEntry(texts->strDeselectAll(), glyphs->fa_square_o(), true), &MenuInfoItem::triggered,
            this, [this] { changeSelect(false); });
    connect(selectEntries->addMenuEntry(texts->strSelectAllVideos(), glyphs->fa_file_video_o(), true),
            &MenuInfoItem::triggered, this, &QmlMediaBrowserHelperObject::selectAllVideos);
    connect(selectEntries->addMenuEntry(texts->strSelectAllPhotos(), glyphs->fa_file_image_o(), true),
            &MenuInfoItem::triggered, this, &QmlMediaBrowserHelperObject::selectAllPhotos);

    MenuInfoItem *sort = topMenus()->addMenuEntry(texts->strSort(), glyphs->fa_sort(), true);
    const QString joined = QStringLiteral("%1 %2");
    addSortEntry(sort, texts->strSortPhotosFirst(), glyphs->fa_file_photo_o(), SortedMediaItemModel::ST_Image, true);
    addSortEntry(sort, texts->strSortVideosFirst(), glyphs->fa_file_video_o(), SortedMediaItemModel::ST_Video, true);
    addSortEntry(sort, joined.arg(texts->strSortByName(), texts->strAscending()), glyphs->fa_sort_alpha_asc(),
                 SortedMediaItemModel::ST_Name, true);
    addSortEntry(sort, joined.arg(texts->strSortByName(), texts->strDescending()), glyphs->fa_sort_alpha_desc(),
                 SortedMediaItemModel::ST_Name, false);
    addSortEntry(sort, joined.arg(texts->strSortByDate(), texts->strAscending()), glyphs->fa_sort_amount_asc(),
                 SortedMediaItemModel::ST_Date, true);
    addSortEntry(sort, joined.arg(texts->strSortByDate(), texts->strDescending()), glyphs->fa_sort_amount_desc(),
                 SortedMediaItemModel::ST_Date, false);
    addSortEntry(sort, joined.arg(texts->strSortBySize(), texts->strAscending()), glyphs->fa_sort_numeric_asc(),
                 SortedMediaItemModel::ST_FileSize, true);
    addSortEntry(sort, joined.arg(texts->strSortBySize(), texts->strDescending()), glyphs->fa_sort_numeric_desc(),
                 SortedMediaItemModel::ST_FileSize, false);

    connect(topMenus()->addMenuEntry(texts->strRefresh(), glyphs->fa_refresh(), true), &MenuInfoItem::triggered, this,
            &QmlMediaBrowserHelperObject::refreshMediaItems);
    connect(topMenus()->addMenuEntry(texts->strDownload(), glyphs->fa_download(), true), &MenuInfoItem::triggered, this,
            &QmlMediaBrowserHelperObject::downloadCheckedItems);
    connect(topMenus()->addMenuEntry(texts->strDelete(), glyphs->fa_trash(), true), &MenuInfoItem::triggered, this,
            &QmlMediaBrowserHelperObject::askToDeleteCheckedItems);
    connect(topMenus()->addMenuEntry(texts->strClearCache(), glyphs->fa_recycle(), true), &MenuInfoItem::triggered,
            this, [] {
                if (DatabaseManager *database = DatabaseManager::instance())
                    database->clearThumbnails(TT_CameraMedia);
            });

    MenuInfoItem *close = bottomMenus()->addMenuEntry(texts->strClose(), QString(), true, MenuInfoItem::MT_Button);
    connect(close, &MenuInfoItem::triggered, this, &AbstractQmlHelper::requestPageClose);
    MenuInfoItem *downloads = bottomMenus()->addMenuEntry(texts->strDownloadManager(), glyphs->fa_download(), true);
    connect(downloads, &MenuInfoItem::triggered, this, [this] {
        if (AbstractAppManager *manager = appManager())
            emit manager->showDownloadManager();
    });
    MenuInfoItem *localMedia = bottomMenus()->addMenuEntry(texts->strLocalMediaBrowser(), glyphs->fa_image(), true);
    connect(localMedia, &MenuInfoItem::triggered, this, [this] {
        if (auto *manager = qobject_cast<AppManager *>(appManager()))
            emit manager->showLocaMediaManager();
    });
}

void QmlMediaBrowserHelperObject::addSortEntry(MenuInfoItem *parent, const QString &title, const QString &icon,
                                               SortedMediaItemModel::SortType sortType, bool ascending)
{
    MenuInfoItem *entry = parent->subMenus()->addMenuEntry(title, icon, true);
    connect(entry, &MenuInfoItem::triggered, this, [this, sortType, ascending] {
        m_sortedMedia->sortBy(sortType, ascending);
        m_sortedMedia->invalidate();
    });
}

void QmlMediaBrowserHelperObject::showRows(int first, int last)
{
    if (m_camera && m_sortedMedia->sourceModel() == m_camera->mediaItems())
        m_camera->mediaItems()->showRows(m_sortedMedia, first, last);
}

void QmlMediaBrowserHelperObject::refreshMediaItems()
{
    AbstractAppManager *manager = appManager();
    if (!m_camera || !manager)
        return;
    ProgressObject *progress = newRequestProgress(tr("Reloading the media list from the camera."));
    emit manager->showProgressDialog(progress);
    // The list request may take its whole time-out; the page can close and
    // the camera be removed meanwhile.
    QPointer<ProgressObject> guardedProgress(progress);
    QPointer<AbstractAppManager> guardedManager(manager);
    m_camera->refreshMediaItems(
        [guardedProgress, guardedManager](AppConstants::CommandResult result, const QString &message,
                                          const QByteArray &) {
            if (guardedProgress)
                emit guardedProgress->finished();
            if (guardedManager)
                showRefreshOutcome(guardedManager, result, message);
            if (guardedProgress)
                guardedProgress->deleteLater();
        },
        true);
}

// A failed refresh leaves the list that was shown; the user learns why it
// is not the card's current one.
void QmlMediaBrowserHelperObject::showRefreshOutcome(AbstractAppManager *manager, AppConstants::CommandResult result,
                                                     const QString &message)
{
    if (result == AppConstants::CR_Success) {
        if (!message.isEmpty())
            emit manager->showMessageDialog(tr("Media list"), message);
        return;
    }
    QString text = tr("Error while loading media list from camera.");
    if (!message.isEmpty())
        text += QLatin1Char(' ') + message;
    emit manager->showMessageDialog(tr("Error"), text + QLatin1Char(' ') + tr("The list shown is the one read before."));
}

// The dialog of a request belongs to the camera that answers it, since the
// page may close meanwhile. A camera that goes answers nothing more: its
// dialogs close and their objects go with it.
ProgressObject *QmlMediaBrowserHelperObject::newRequestProgress(const QString &message)
{
    auto *progress = new ProgressObject(tr("Please wait..."), message, m_camera);
    if (m_camera)
        connect(m_camera, &QObject::destroyed, progress, &ProgressObject::finished);
    return progress;
}

void QmlMediaBrowserHelperObject::changeSelect(bool selected)
{
    if (!m_camera)
        return;
    for (MediaItem *item : m_camera->mediaItems()->items())
        item->set_checked(selected);
}

void QmlMediaBrowserHelperObject::selectAllPhotos()
{
    if (!m_camera)
        return;
    for (MediaItem *item : m_camera->mediaItems()->items())
        item->set_checked(item->mediaType() == MediaItem::MT_Photo);
}

void QmlMediaBrowserHelperObject::selectAllVideos()
{
    if (!m_camera)
        return;
    for (MediaItem *item : m_camera->mediaItems()->items())
        item->set_checked(item->mediaType() == MediaItem::MT_Video);
}

QList<MediaItem *> QmlMediaBrowserHelperObject::checkedItems() const
{
    QList<MediaItem *> checked;
    if (!m_camera)
        return checked;
    for (MediaItem *item : m_camera->mediaItems()->items()) {
        if (item->checked())
            checked.append(item);
    }
    return checked;
}

void QmlMediaBrowserHelperObject::downloadCheckedItems()
{
    if (!m_camera)
        return;
    const QList<MediaItem *> checked = checkedItems();
    // Saying that nothing was added as if it had been would leave the user
    // waiting for downloads that never come.
    if (checked.isEmpty()) {
        showMessage(tr("Info"), tr("No media items are selected."));
        return;
    }
    for (MediaItem *item : checked)
        m_camera->createMediaDownloadItem(item, ignoreResult, false, QString());
    showMessage(tr("Info"), tr("The media items have been added to the download manager."));
}

// A file waiting or being downloaded is deleted on the camera only by its
// own download, once the copy is whole (delete after download); deleting it
// now would lose it.
QSet<uint> QmlMediaBrowserHelperObject::queuedKeys() const
{
    MediaDownloadManager *queue = MediaDownloadManager::existingInstance();
    return queue && m_camera ? queue->openDownloadKeys(m_camera) : QSet<uint>();
}

int QmlMediaBrowserHelperObject::queuedCount(const QList<MediaItem *> &items) const
{
    const QSet<uint> queued = queuedKeys();
    int count = 0;
    for (MediaItem *item : items)
        count += queued.contains(item->hashKey()) ? 1 : 0;
    return count;
}

void QmlMediaBrowserHelperObject::showQueuedFilesStay(int count)
{
    showMessage(tr("Info"), count == 1 ? tr("This file is still waiting or being downloaded in the download queue. "
                                            "It stays on the camera until its download has ended.")
                                       : tr("These %1 files are still waiting or being downloaded in the download "
                                            "queue. They stay on the camera until their downloads have ended.")
                                             .arg(count));
}

QSet<uint> QmlMediaBrowserHelperObject::keptKeys(const QList<MediaItem *> &items, int *unverified) const
{
    MediaDownloadManager *queue = MediaDownloadManager::existingInstance();
    const QSet<uint> open = queuedKeys();
    const QSet<uint> ended = queue && m_camera ? queue->unverifiedDownloadKeys(m_camera) : QSet<uint>();
    QSet<uint> kept;
    int endedCount = 0;
    for (MediaItem *item : items) {
        const uint key = item->hashKey();
        if (open.contains(key)) {
            kept.insert(key);
        } else if (ended.contains(key)) {
            kept.insert(key);
            ++endedCount;
        }
    }
    if (unverified)
        *unverified = endedCount;
    return kept;
}

void QmlMediaBrowserHelperObject::showCheckedFilesStay(int count, int unverified)
{
    if (unverified == 0) {
        showQueuedFilesStay(count);
        return;
    }
    showMessage(tr("Info"), count == 1 ? tr("This file stays on the camera: it is still waiting or being downloaded in "
                                            "the download queue, or its download ended without a verified copy.")
                                       : tr("These %1 files stay on the camera: they are still waiting or being "
                                            "downloaded in the download queue, or their downloads ended without a "
                                            "verified copy.")
                                             .arg(count));
}

QString QmlMediaBrowserHelperObject::keptOnCameraNote(int kept, int unverified) const
{
    if (kept == 0)
        return QString();
    if (unverified == 0)
        return kept == 1 ? tr("One of them stays on the camera: it is still waiting or being downloaded in the "
                              "download queue.")
                         : tr("%1 of them stay on the camera: they are still waiting or being downloaded in the "
                              "download queue.")
                               .arg(kept);
    return kept == 1 ? tr("One of them stays on the camera: it is still waiting or being downloaded in the download "
                          "queue, or its download ended without a verified copy.")
                     : tr("%1 of them stay on the camera: they are still waiting or being downloaded in the download "
                          "queue, or their downloads ended without a verified copy.")
                           .arg(kept);
}

// The files the question says stay on the camera stay, whatever their
// downloads do before the answer; so do those that became unsafe to delete
// by then. A download that ends while the deletes run changes nothing.
void QmlMediaBrowserHelperObject::askToDeleteCheckedItems()
{
    AbstractAppManager *manager = appManager();
    if (!manager)
        return;
    const QList<MediaItem *> checked = checkedItems();
    int unverified = 0;
    const QSet<uint> keptAtQuestion = keptKeys(checked, &unverified);
    int kept = 0;
    for (MediaItem *item : checked)
        kept += keptAtQuestion.contains(item->hashKey()) ? 1 : 0;
    if (kept > 0 && kept == checked.size()) {
        showCheckedFilesStay(kept, unverified);
        return;
    }
    QStringList names;
    for (const MediaItem *item : checked)
        names.append(item->readableName());
    QString message = QuestionObject::namingFiles(tr("Do you really want to delete the selected files from the camera?"), names);
    const QString note = keptOnCameraNote(kept, unverified);
    if (!note.isEmpty())
        message += QStringLiteral("\n\n") + note;
    auto *question = new QuestionObject(tr("Warning"), message, this);
    question->update_questionType(QuestionObject::QT_YesNo);
    connect(question, &QuestionObject::finished, this, [this, question, keptAtQuestion](QuestionObject::Result result) {
        question->deleteLater();
        if (result != QuestionObject::R_Ok)
            return;
        const QList<MediaItem *> checked = checkedItems();
        AbstractAppManager *manager = appManager();
        if (checked.isEmpty() || !manager)
            return;
        const QSet<uint> kept = keptAtQuestion + keptKeys(checked);
        QList<MediaItem *> doomed;
        for (MediaItem *item : checked) {
            if (!kept.contains(item->hashKey()))
                doomed.append(item);
        }
        if (doomed.isEmpty())
            return;
        ProgressObject *progress = newRequestProgress(tr("Deleting media from the camera."));
        emit manager->showProgressDialog(progress);
        deleteMediaRecursive(doomed, progress);
    });
    emit manager->showQuestionDialog(question);
}

// A file deleted on the camera is gone for good, so one file from the popup
// menu is asked about too, and its failure is shown like that of a selection.
void QmlMediaBrowserHelperObject::askToDeleteItem(MediaItem *item)
{
    AbstractAppManager *manager = appManager();
    if (!manager || !item)
        return;
    if (queuedCount({ item }) > 0) {
        showQueuedFilesStay(1);
        return;
    }
    QPointer<MediaItem> guardedItem(item);
    auto *question = new QuestionObject(
        tr("Warning"), QuestionObject::naming(tr("Do you really want to delete the selected file from the camera?"), item->readableName()),
        this);
    question->update_questionType(QuestionObject::QT_YesNo);
    connect(question, &QuestionObject::finished, this, [this, question, guardedItem](QuestionObject::Result result) {
        question->deleteLater();
        AbstractAppManager *manager = appManager();
        if (result != QuestionObject::R_Ok || !guardedItem || !manager)
            return;
        ProgressObject *progress = newRequestProgress(tr("Deleting media from the camera."));
        emit manager->showProgressDialog(progress);
        deleteMediaRecursive({ guardedItem.data() }, progress);
    });
    emit manager->showQuestionDialog(question);
}

void QmlMediaBrowserHelperObject::deleteMediaRecursive(const QList<MediaItem *> &items, ProgressObject *progress)
{
    GuardedItems guarded;
    for (MediaItem *item : items)
        guarded.append(item);
    deleteNext(guarded, progress);
}

// One request at a time, each started from the answer to the one before. An
// item that a refresh removed meanwhile is skipped.
void QmlMediaBrowserHelperObject::deleteNext(GuardedItems items, QPointer<ProgressObject> progress)
{
    auto finish = [](QPointer<ProgressObject> progress) {
        if (!progress)
            return;
        emit progress->finished();
        progress->deleteLater();
    };
    // Looked at as each file comes up: a download queued since keeps its
    // file; one that ended since changes nothing, as the set to delete was
    // fixed by the answer.
    const QSet<uint> queued = queuedKeys();
    while (!items.isEmpty() && (!items.first() || queued.contains(items.first()->hashKey())))
        items.removeFirst();
    if (items.isEmpty() || !m_camera || (progress && progress->isCanceled())) {
        finish(progress);
        return;
    }
    MediaItem *item = items.takeFirst();
    QPointer<QmlMediaBrowserHelperObject> self(this);
    QPointer<AbstractAppManager> manager(appManager());
    m_camera->deleteMediaItem(item, [self, manager, items, progress, finish](AppConstants::CommandResult result,
                                                                              const QString &, const QByteArray &) {
        if (result != AppConstants::CR_Success) {
            if (manager)
                emit manager->showMessageDialog(tr("Error"), tr("Error while deleting media item."));
            finish(progress);
            return;
        }
        if (!self || items.isEmpty() || (progress && progress->isCanceled())) {
            finish(progress);
            return;
        }
        self->deleteNext(items, progress);
    });
}

void QmlMediaBrowserHelperObject::downloadItem(MediaItem *item)
{
    if (!m_camera || !item)
        return;
    m_camera->createMediaDownloadItem(item, ignoreResult, false, QString());
    showMessage(Translator::instance()->strInfo(), tr("The media item has been added to the download manager."));
}

void QmlMediaBrowserHelperObject::openMediaItem(MediaItem *item)
{
    if (item && item->supportsUrlCopy())
        QDesktopServices::openUrl(QUrl(item->getUrl(), QUrl::TolerantMode));
}

void QmlMediaBrowserHelperObject::createPopupMenuForMediaItem(MediaItem *item)
{
    m_popupMenuEntries->clear();
    if (!item)
        return;
    Translator *texts = Translator::instance();
    FontAwesomeSymbols *glyphs = FontAwesomeSymbols::instance();
    // A refresh while the menu is open deletes the listed items.
    QPointer<MediaItem> entry(item);

    connect(m_popupMenuEntries->addMenuEntry(texts->strInfo(), glyphs->fa_info(), true), &MenuInfoItem::triggered,
            this, [this, entry] {
                if (entry)
                    showMessage(tr("File information"), entry->getInformationText());
            });
    if (item->supportsUrlCopy()) {
        connect(m_popupMenuEntries->addMenuEntry(texts->strOpenIn(), glyphs->fa_folder_open(), true),
                &MenuInfoItem::triggered, this, [this, entry] { openMediaItem(entry); });
        connect(m_popupMenuEntries->addMenuEntry(texts->strCopyUrlToClipboard(), glyphs->fa_clipboard(), true),
                &MenuInfoItem::triggered, this, [entry] {
                    if (entry)
                        QGuiApplication::clipboard()->setText(entry->getUrl(), QClipboard::Clipboard);
                });
    }
    connect(m_popupMenuEntries->addMenuEntry(texts->strDownload(), glyphs->fa_download(), true),
            &MenuInfoItem::triggered, this, [this, entry] { downloadItem(entry); });
    connect(m_popupMenuEntries->addMenuEntry(texts->strDelete(), glyphs->fa_trash(), true), &MenuInfoItem::triggered,
            this, [this, entry] { askToDeleteItem(entry); });
}

void QmlMediaBrowserHelperObject::popupMenuClosed()
{
    if (m_popupMenuEntries)
        m_popupMenuEntries->clear();
}
