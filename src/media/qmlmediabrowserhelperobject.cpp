#include "media/qmlmediabrowserhelperobject.h"

#include "app/abstractappmanager.h"
#include "app/appmanager.h"
#include "camera/abstractcamera.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/abstractmediamanager.h"
#include "media/cameradeleterules.h"
#include "media/downloadbatch.h"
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
    auto *batch = new DownloadBatch(m_camera, checked, ignoreResult, this);
    connect(batch, &DownloadBatch::queued, this,
            [this] { showMessage(tr("Info"), tr("The media items have been added to the download manager.")); });
    batch->start();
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

QString QmlMediaBrowserHelperObject::queuedFilesStayText(int count)
{
    return count == 1 ? tr("This file is still waiting or being downloaded in the download queue. "
                           "It stays on the camera until its download has ended.")
                      : tr("These %1 files are still waiting or being downloaded in the download "
                           "queue. They stay on the camera until their downloads have ended.")
                            .arg(count);
}

void QmlMediaBrowserHelperObject::showQueuedFilesStay(int count)
{
    showMessage(tr("Info"), queuedFilesStayText(count));
}

// The camera deletes a photo's RAW twin with it; a twin with no copy here
// would be lost with a photo the user may well have a copy of.
AbstractFileDirMediaItem *QmlMediaBrowserHelperObject::uncopiedTwin(MediaItem *item)
{
    AbstractMediaManager *manager = managerOf(item);
    return manager ? manager->deleteRules()->rawTwinWithoutCopy(item) : nullptr;
}

AbstractMediaManager *QmlMediaBrowserHelperObject::managerOf(MediaItem *item)
{
    auto *file = qobject_cast<AbstractFileDirMediaItem *>(item);
    return file ? file->mediaManager() : nullptr;
}

QString QmlMediaBrowserHelperObject::twinStaysText(MediaItem *item, AbstractFileDirMediaItem *twin)
{
    return tr("%1 stays on the camera: its RAW twin %2 has no copy on this computer, and the camera deletes the two "
              "together.")
        .arg(item->getReadablename(false), twin->filename());
}

// Whether the camera has yet to answer, or never answered, whether the
// photo has a RAW twin.
AbstractMediaManager::TwinKnowledge QmlMediaBrowserHelperObject::twinKnowledge(MediaItem *item)
{
    AbstractMediaManager *manager = managerOf(item);
    return manager ? manager->rawTwinKnowledge(item) : AbstractMediaManager::TwinKnowledge::Known;
}

bool QmlMediaBrowserHelperObject::twinUnknown(MediaItem *item)
{
    return twinKnowledge(item) != AbstractMediaManager::TwinKnowledge::Known;
}

QString QmlMediaBrowserHelperObject::twinUnknownReason(MediaItem *item)
{
    return twinKnowledge(item) == AbstractMediaManager::TwinKnowledge::Pending
               ? tr("the camera has not said yet whether it has a RAW twin, which it would delete with it.")
               : tr("the camera did not answer whether it has a RAW twin, which it would delete with it.");
}

QString QmlMediaBrowserHelperObject::twinUnknownText(MediaItem *item)
{
    return tr("%1 stays on the camera: %2").arg(item->getReadablename(false), twinUnknownReason(item));
}

// A photo goes only where its RAW twin has a copy here or goes in the same
// delete, since the user ticked it too, and only once the camera has said
// whether it has one. fixed holds files already kept.
QmlMediaBrowserHelperObject::KeptFiles QmlMediaBrowserHelperObject::keptFiles(const QList<MediaItem *> &items,
                                                                               const QHash<uint, QString> &fixed) const
{
    MediaDownloadManager *queue = MediaDownloadManager::existingInstance();
    const QSet<uint> open = queuedKeys();
    const QSet<uint> ended = queue && m_camera ? queue->unverifiedDownloadKeys(m_camera) : QSet<uint>();
    KeptFiles kept;
    QSet<uint> ticked;
    for (MediaItem *item : items) {
        const uint key = item->hashKey();
        ticked.insert(key);
        if (open.contains(key)) {
            kept.keys.insert(key);
            kept.reasons.insert(key, tr("it is still waiting or being downloaded in the download queue."));
            ++kept.queued;
        } else if (ended.contains(key)) {
            kept.keys.insert(key);
            kept.reasons.insert(key, tr("its download ended without a verified copy."));
            ++kept.queued;
            ++kept.unverified;
        } else if (fixed.contains(key)) {
            kept.keys.insert(key);
            kept.reasons.insert(key, fixed.value(key));
        }
    }
    for (MediaItem *item : items) {
        if (!kept.keys.contains(item->hashKey()) && twinUnknown(item)) {
            kept.keys.insert(item->hashKey());
            kept.reasons.insert(item->hashKey(), twinUnknownReason(item));
            kept.forTwin.append(twinUnknownText(item));
            continue;
        }
        AbstractFileDirMediaItem *twin = kept.keys.contains(item->hashKey()) ? nullptr : uncopiedTwin(item);
        if (!twin)
            continue;
        const uint twinKey = twin->hashKey();
        if (ticked.contains(twinKey) && !kept.keys.contains(twinKey)) {
            kept.twinsGoing.append(tr("%1 goes with its RAW twin %2, which has no copy on this computer.")
                                       .arg(item->getReadablename(false), twin->filename()));
            continue;
        }
        kept.keys.insert(item->hashKey());
        kept.reasons.insert(item->hashKey(), tr("its RAW twin %1 has no copy on this computer.").arg(twin->filename()));
        kept.forTwin.append(twinStaysText(item, twin));
    }
    return kept;
}

QString QmlMediaBrowserHelperObject::namedLines(QStringList lines)
{
    constexpr int MaxNamed = 10;
    const int more = lines.size() - MaxNamed;
    if (more > 0) {
        lines = lines.mid(0, MaxNamed);
        lines.append(tr("and %1 more.").arg(more));
    }
    return lines.join(QLatin1Char('\n'));
}

void QmlMediaBrowserHelperObject::showCheckedFilesStay(const KeptFiles &kept)
{
    QStringList parts;
    if (kept.queued > 0 && kept.unverified == 0) {
        parts.append(queuedFilesStayText(kept.queued));
    } else if (kept.queued > 0) {
        parts.append(kept.queued == 1
                         ? tr("This file stays on the camera: it is still waiting or being downloaded in the download "
                              "queue, or its download ended without a verified copy.")
                         : tr("These %1 files stay on the camera: they are still waiting or being downloaded in the "
                              "download queue, or their downloads ended without a verified copy.")
                               .arg(kept.queued));
    }
    if (!kept.forTwin.isEmpty())
        parts.append(namedLines(kept.forTwin));
    showMessage(tr("Info"), parts.join(QStringLiteral("\n\n")));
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
    const KeptFiles keptAtQuestion = keptFiles(checked);
    int kept = 0;
    for (MediaItem *item : checked)
        kept += keptAtQuestion.keys.contains(item->hashKey()) ? 1 : 0;
    if (kept > 0 && kept == checked.size()) {
        showCheckedFilesStay(keptAtQuestion);
        return;
    }
    QStringList names;
    for (const MediaItem *item : checked)
        names.append(item->readableName());
    QString message = QuestionObject::namingFiles(tr("Do you really want to delete the selected files from the camera?"), names);
    for (const QString &note : { keptOnCameraNote(keptAtQuestion.queued, keptAtQuestion.unverified),
                                 namedLines(keptAtQuestion.forTwin), namedLines(keptAtQuestion.twinsGoing) }) {
        if (!note.isEmpty())
            message += QStringLiteral("\n\n") + note;
    }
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
        const KeptFiles kept = keptFiles(checked, keptAtQuestion.reasons);
        QStringList stayed;
        for (MediaItem *item : checked) {
            if (kept.reasons.contains(item->hashKey()))
                stayed.append(tr("%1: %2").arg(item->getReadablename(false), kept.reasons.value(item->hashKey())));
        }
        const QList<MediaItem *> doomed = deleteOrder(checked, kept.reasons);
        if (doomed.isEmpty()) {
            showFilesStayed(stayed);
            return;
        }
        ProgressObject *progress = newRequestProgress(tr("Deleting media from the camera."));
        emit manager->showProgressDialog(progress);
        deleteMediaRecursive(doomed, progress, stayed);
    });
    emit manager->showQuestionDialog(question);
}

// A RAW twin that goes in the same delete as its photo goes first: the
// photo's delete would take it along and leave its own delete failing.
QList<MediaItem *> QmlMediaBrowserHelperObject::deleteOrder(const QList<MediaItem *> &checked,
                                                             const QHash<uint, QString> &kept)
{
    QList<MediaItem *> doomed;
    for (MediaItem *item : checked) {
        if (kept.contains(item->hashKey()) || doomed.contains(item))
            continue;
        AbstractFileDirMediaItem *twin = uncopiedTwin(item);
        if (twin && checked.contains(twin) && !doomed.contains(twin))
            doomed.append(twin);
        doomed.append(item);
    }
    return doomed;
}

void QmlMediaBrowserHelperObject::showFilesStayed(const QStringList &stayed)
{
    if (!stayed.isEmpty())
        showMessage(tr("Info"), tr("These files stayed on the camera:") + QLatin1Char('\n') + namedLines(stayed));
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
    if (AbstractFileDirMediaItem *twin = uncopiedTwin(item)) {
        showMessage(tr("Info"), twinStaysText(item, twin));
        return;
    }
    if (twinUnknown(item)) {
        showMessage(tr("Info"), twinUnknownText(item));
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
        // A twin listed since the question (its probe answered late).
        if (AbstractFileDirMediaItem *twin = uncopiedTwin(guardedItem)) {
            showMessage(tr("Info"), twinStaysText(guardedItem, twin));
            return;
        }
        if (twinUnknown(guardedItem)) {
            showMessage(tr("Info"), twinUnknownText(guardedItem));
            return;
        }
        ProgressObject *progress = newRequestProgress(tr("Deleting media from the camera."));
        emit manager->showProgressDialog(progress);
        deleteMediaRecursive({ guardedItem.data() }, progress);
    });
    emit manager->showQuestionDialog(question);
}

void QmlMediaBrowserHelperObject::deleteMediaRecursive(const QList<MediaItem *> &items, ProgressObject *progress,
                                                       const QStringList &stayed)
{
    GuardedItems guarded;
    for (MediaItem *item : items)
        guarded.append(item);
    deleteNext(guarded, progress, stayed);
}

// One request at a time, each started from the answer to the one before. An
// item that a refresh removed meanwhile is skipped. Once all are deleted, the
// user hears which of the ticked files stayed.
void QmlMediaBrowserHelperObject::deleteNext(GuardedItems items, QPointer<ProgressObject> progress, QStringList stayed)
{
    auto finish = [](QPointer<ProgressObject> progress) {
        if (!progress)
            return;
        emit progress->finished();
        progress->deleteLater();
    };
    // Looked at as each file comes up: a download queued since keeps its
    // file, and a photo whose uncopied RAW twin was queued since keeps both;
    // one that ended since changes nothing, as the set to delete was fixed
    // by the answer.
    const QSet<uint> queued = queuedKeys();
    auto queuedSince = [&queued](MediaItem *item) {
        AbstractFileDirMediaItem *twin = uncopiedTwin(item);
        return queued.contains(item->hashKey()) || (twin && queued.contains(twin->hashKey()));
    };
    while (!items.isEmpty() && (!items.first() || queuedSince(items.first()))) {
        if (items.first())
            stayed.append(tr("%1: %2").arg(items.first()->getReadablename(false),
                                           tr("it was queued for download before its turn to be deleted.")));
        items.removeFirst();
    }
    if (items.isEmpty() || !m_camera || (progress && progress->isCanceled())) {
        finish(progress);
        if (items.isEmpty())
            showFilesStayed(stayed);
        return;
    }
    MediaItem *item = items.takeFirst();
    QPointer<QmlMediaBrowserHelperObject> self(this);
    QPointer<AbstractAppManager> manager(appManager());
    m_camera->deleteMediaItem(item, [self, manager, items, progress, finish, stayed](AppConstants::CommandResult result,
                                                                                      const QString &, const QByteArray &) {
        if (result != AppConstants::CR_Success) {
            if (manager)
                emit manager->showMessageDialog(tr("Error"), tr("Error while deleting media item."));
            finish(progress);
            return;
        }
        if (!self || (progress && progress->isCanceled())) {
            finish(progress);
            return;
        }
        self->deleteNext(items, progress, stayed);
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
