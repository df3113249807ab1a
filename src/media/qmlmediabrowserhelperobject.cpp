/*
 * Shows one camera's media list in a sorted view and turns menu clicks into refreshes, downloads
 * and deletes on that camera. Setting the camera emits cameraChanged, which runs fillMenus(): it
 * attaches the list, reloads it and builds the menus the first time. A delete is judged twice, by
 * askToDelete() before the question and by deleteAnswered() after it; deleteMediaRecursive() then
 * hands the rest to the camera, and showFilesStayed() names what was kept. Requests can outlast
 * the page, so their callbacks hold guarded pointers, and the cancel flags are shared with the
 * camera.
 */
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

// Stands in for the result callback that the download calls take; this page does not act on the
// result.
void ignoreResult(AppConstants::CommandResult, const QString &, const QByteArray &) {}

} // namespace

QmlMediaBrowserHelperObject::QmlMediaBrowserHelperObject(QObject *parent)
    : AbstractQmlHelper(parent)
    , m_popupMenuEntries(new MenuInfoItemList(this))
    , m_sortedMedia(new SortedMediaItemModel(this))
{
    // fillMenus() returns early until camera and app manager are both there, so a camera that is
    // set last still gets its list and menus.
    connect(this, &QmlMediaBrowserHelperObject::cameraChanged, this, &QmlMediaBrowserHelperObject::fillMenus);
}

QmlMediaBrowserHelperObject::~QmlMediaBrowserHelperObject()
{
    // Closing the page cancels its running deletes like the progress dialog does: files not sent
    // yet stay on the camera. The flags are shared pointers, so the camera can go on reading them
    // after this object is gone.
    for (const std::shared_ptr<bool> &cancel : qAsConst(m_deleteCancels))
        *cancel = true;
}

bool QmlMediaBrowserHelperObject::set_camera(AbstractCamera *camera)
{
    // Setting the same camera again emits nothing, and so does not reload the list.
    if (m_camera == camera)
        return false;
    // Stored before the signal, because fillMenus() runs from it and reads m_camera.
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
    // Done on each call, so the list of a new camera replaces that of the one before. The menus
    // need no rebuilding, as their handlers look at m_camera when they are clicked.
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
    // Serves the six entries that join a sort key and a direction: arg() returns a new string and
    // leaves this one unchanged. "Name" and "ascending" would give "Name ascending".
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
    // Removes the stored thumbnails of type TT_CameraMedia and leaves other types alone. It starts
    // no refresh of the list, and without a database the click does nothing.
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
        // The signal for the local media page is reached through the concrete AppManager, so with
        // another kind of manager the cast gives null and the click has no effect.
        if (auto *manager = qobject_cast<AppManager *>(appManager()))
            emit manager->showLocaMediaManager();
    });
}

void QmlMediaBrowserHelperObject::addSortEntry(MenuInfoItem *parent, const QString &title, const QString &icon,
                                               SortedMediaItemModel::SortType sortType, bool ascending)
{
    MenuInfoItem *entry = parent->subMenus()->addMenuEntry(title, icon, true);
    // Sort type and direction are captured by value, so each entry keeps its own pair. sortBy()
    // has to come first: invalidate() makes the view sort again, and that must happen under the
    // new rule.
    connect(entry, &MenuInfoItem::triggered, this, [this, sortType, ascending] {
        m_sortedMedia->sortBy(sortType, ascending);
        m_sortedMedia->invalidate();
    });
}

void QmlMediaBrowserHelperObject::showRows(int first, int last)
{
    // Row numbers mean something only in the view they were counted in. While the view still holds
    // the list of another camera, the rows are not passed on, since they would steer the
    // thumbnails of the wrong list.
    if (m_camera && m_sortedMedia->sourceModel() == m_camera->mediaItems())
        m_camera->mediaItems()->showRows(m_sortedMedia, first, last);
}

void QmlMediaBrowserHelperObject::refreshMediaItems()
{
    AbstractAppManager *manager = appManager();
    if (!m_camera || !manager)
        return;
    ProgressObject *progress = newRequestProgress(tr("Reloading the media list from the camera."));
    // The dialog is shown before the request is made, so even an answer that came at once would
    // find it open and could close it.
    emit manager->showProgressDialog(progress);
    // The list request may take its whole time-out; the page can close and
    // the camera be removed meanwhile.
    QPointer<ProgressObject> guardedProgress(progress);
    QPointer<AbstractAppManager> guardedManager(manager);
    // The callback captures no pointer to this page, so a page closed meanwhile does no harm: the
    // dialog still ends and the outcome is still shown as long as the app manager lives.
    m_camera->refreshMediaItems(
        [guardedProgress, guardedManager](AppConstants::CommandResult result, const QString &message,
                                          const QByteArray &) {
            if (guardedProgress)
                emit guardedProgress->finished();
            if (guardedManager)
                showRefreshOutcome(guardedManager, result, message);
            // Tested once more, because code run by the signals above could have deleted the
            // object. It is released after the outcome is shown, not by the finished signal
            // itself.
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
    // A success can carry a message too, and then it is shown as information. A success without
    // one stays silent, as the new list speaks for itself.
    if (result == AppConstants::CR_Success) {
        if (!message.isEmpty())
            emit manager->showMessageDialog(tr("Media list"), message);
        return;
    }
    // The parts are joined by spaces. With the message "No answer." the user reads the general
    // error, then "No answer.", then that the list is the one read before; without a message the
    // middle part is left out.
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
    // destroyed is emitted before a QObject deletes its children, so the progress object can still
    // send finished and close its dialog before it goes with the camera.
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
    // Sets the tick of each item both ways, so this replaces the selection rather than adding to
    // it: videos ticked before are unticked.
    for (MediaItem *item : m_camera->mediaItems()->items())
        item->set_checked(item->mediaType() == MediaItem::MT_Photo);
}

void QmlMediaBrowserHelperObject::selectAllVideos()
{
    if (!m_camera)
        return;
    // Works like the choice of photos, with the same effect on earlier ticks; an item that is
    // neither a photo nor a video ends up unticked by both.
    for (MediaItem *item : m_camera->mediaItems()->items())
        item->set_checked(item->mediaType() == MediaItem::MT_Video);
}

// The pointers belong to the list and last until a refresh deletes its items. Whoever keeps them
// across a question has to guard them, as askToDelete() does.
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
    // The batch is a child of this object. Its queued signal is connected before start(), so the
    // message is not missed if the batch queues its items at once.
    auto *batch = new DownloadBatch(m_camera, checked, ignoreResult, this);
    connect(batch, &DownloadBatch::queued, this,
            [this] { showMessage(tr("Info"), tr("The media items have been added to the download manager.")); });
    batch->start();
}

QString QmlMediaBrowserHelperObject::queuedFilesStayText(int count)
{
    return count == 1 ? tr("This file is still waiting or being downloaded in the download queue. "
                           "It stays on the camera until its download has ended.")
                      : tr("These %1 files are still waiting or being downloaded in the download "
                           "queue. They stay on the camera until their downloads have ended.")
                            .arg(count);
}

QString QmlMediaBrowserHelperObject::namedLines(QStringList lines)
{
    constexpr int MaxNamed = 10;
    // Ten lines are kept and the rest is counted: 13 lines become the first ten and "and 3 more.",
    // while exactly ten stay as they are. An empty list gives an empty string, which askToDelete()
    // relies on to leave a note out.
    const int more = lines.size() - MaxNamed;
    if (more > 0) {
        lines = lines.mid(0, MaxNamed);
        lines.append(tr("and %1 more.").arg(more));
    }
    return lines.join(QLatin1Char('\n'));
}

// Every chosen file stays: the question would offer nothing to delete.
void QmlMediaBrowserHelperObject::showChosenFilesStay(const CameraDeleteRules::Judgement &judged)
{
    QStringList parts;
    // The number shown is judged.queued in either wording. An unverified count above zero only
    // widens the reason, so that it also covers downloads that ended without a verified copy.
    if (judged.queued > 0 && judged.unverified == 0) {
        parts.append(queuedFilesStayText(judged.queued));
    } else if (judged.queued > 0) {
        parts.append(judged.queued == 1
                         ? tr("This file stays on the camera: it is still waiting or being downloaded in the download "
                              "queue, or its download ended without a verified copy.")
                         : tr("These %1 files stay on the camera: they are still waiting or being downloaded in the "
                              "download queue, or their downloads ended without a verified copy.")
                               .arg(judged.queued));
    }
    // Files kept for their twin have lines of their own. If both reasons apply, the two parts are
    // shown with an empty line between them.
    if (!judged.forTwin.isEmpty())
        parts.append(namedLines(judged.forTwin));
    showMessage(tr("Info"), parts.join(QStringLiteral("\n\n")));
}

QString QmlMediaBrowserHelperObject::keptOnCameraNote(int kept, int unverified)
{
    // An empty result means no note; askToDelete() skips it.
    if (kept == 0)
        return QString();
    if (unverified == 0)
        return kept == 1 ? tr("One of them stays on the camera: it is still waiting or being downloaded in the "
                              "download queue.")
                         : tr("%1 of them stay on the camera: they are still waiting or being downloaded in the "
                              "download queue.")
                               .arg(kept);
    // The count of unverified files chooses the wording but is not shown. With kept 3 and
    // unverified 1 the note speaks of "3 of them" and names both reasons.
    return kept == 1 ? tr("One of them stays on the camera: it is still waiting or being downloaded in the download "
                          "queue, or its download ended without a verified copy.")
                     : tr("%1 of them stay on the camera: they are still waiting or being downloaded in the download "
                          "queue, or their downloads ended without a verified copy.")
                           .arg(kept);
}

// A file deleted on the camera with no copy here may exist nowhere else.
QString QmlMediaBrowserHelperObject::withoutCopyNote(int withoutCopy, int chosen)
{
    if (withoutCopy == 0)
        return QString();
    // Tested before the next case, because one chosen file without a copy fits both and needs the
    // singular. With five chosen, five without a copy give "None of them", one gives "One of them"
    // and two give "2 of them".
    if (chosen == 1)
        return tr("It has no copy on this computer.");
    if (withoutCopy == chosen)
        return tr("None of them has a copy on this computer.");
    return withoutCopy == 1 ? tr("One of them has no copy on this computer.")
                            : tr("%1 of them have no copy on this computer.").arg(withoutCopy);
}

// The files the question says stay on the camera stay, whatever their
// downloads do before the answer; so do those that became unsafe to delete
// by then, and those the camera's card no longer holds as they were listed.
void QmlMediaBrowserHelperObject::askToDeleteCheckedItems()
{
    const QList<MediaItem *> checked = checkedItems();
    if (checked.isEmpty()) {
        showMessage(tr("Info"), tr("No media items are selected."));
        return;
    }
    askToDelete(checked, tr("Do you really want to delete the selected files from the camera?"));
}

// A file deleted on the camera is gone for good, so one file from the popup
// menu is asked about too, and its failure is shown like that of a selection.
void QmlMediaBrowserHelperObject::askToDeleteItem(MediaItem *item)
{
    // The popup menu deletes the item it was opened on, whatever is ticked in the list.
    if (item)
        askToDelete({ item }, tr("Do you really want to delete the selected file from the camera?"));
}

void QmlMediaBrowserHelperObject::askToDelete(const QList<MediaItem *> &chosen, const QString &questionText)
{
    AbstractAppManager *manager = appManager();
    if (!manager || !m_camera || chosen.isEmpty())
        return;
    const CameraDeleteRules::Judgement judged = CameraDeleteRules::judgeChosen(m_camera, chosen);
    // Of five chosen files with two kept, three would go and the question is asked. If none would
    // go, the user gets the reasons instead of a question.
    const int going = int(chosen.size()) - int(judged.kept.size());
    if (going <= 0) {
        showChosenFilesStay(judged);
        return;
    }
    // All chosen files are named here, those that stay included; the notes added below say how
    // many stay and why.
    QStringList names;
    for (const MediaItem *item : chosen)
        names.append(item->readableName());
    QString message = chosen.size() == 1 ? QuestionObject::naming(questionText, names.first())
                                         : QuestionObject::namingFiles(questionText, names);
    // The notes come in a fixed order: what stays because of the download queue, what stays for a
    // twin, the twins that go, and what has no copy here. Those that are empty add nothing, not
    // even a blank line.
    for (const QString &note : { keptOnCameraNote(judged.queued, judged.unverified), namedLines(judged.forTwin),
                                 namedLines(judged.twinsGoing), withoutCopyNote(judged.withoutCopy, int(chosen.size())) }) {
        if (!note.isEmpty())
            message += QStringLiteral("\n\n") + note;
    }
    // The list may be refreshed while the question is open, which deletes its items. Guarded
    // pointers turn null then, and deleteAnswered() drops them.
    GuardedItems guarded;
    for (MediaItem *item : chosen)
        guarded.append(item);
    auto *question = new QuestionObject(tr("Warning"), message, this);
    question->update_questionType(QuestionObject::QT_YesNo);
    // The judgement is captured as a copy, since the local one is gone when the answer comes. Its
    // kept files are handed on as the ones the user was told would stay.
    connect(question, &QuestionObject::finished, this, [this, question, guarded, judged](QuestionObject::Result result) {
        question->deleteLater();
        if (result == QuestionObject::R_Ok)
            deleteAnswered(guarded, judged.kept);
    });
    emit manager->showQuestionDialog(question);
}

void QmlMediaBrowserHelperObject::deleteAnswered(const GuardedItems &chosen, const QHash<uint, QString> &keptAtQuestion)
{
    AbstractAppManager *manager = appManager();
    if (!manager || !m_camera)
        return;
    QList<MediaItem *> items;
    // Items deleted since the question are left out without a message. If none is left, the method
    // ends below with two empty lists, for which showFilesStayed() shows nothing.
    for (MediaItem *item : chosen) {
        if (item)
            items.append(item);
    }
    // Judged again because downloads may have moved on while the question was open. The files kept
    // at the question are passed in, so the second judgement knows them and their reasons.
    const CameraDeleteRules::Judgement judged = CameraDeleteRules::judgeChosen(m_camera, items, keptAtQuestion);
    QStringList stayed;
    QList<MediaItem *> going;
    // Splits the files by their hash key: a kept one becomes a line with its name and reason for
    // the closing report, and the others go to the camera.
    for (MediaItem *item : items) {
        if (judged.kept.contains(item->hashKey()))
            stayed.append(tr("%1: %2").arg(item->getReadablename(false), judged.kept.value(item->hashKey())));
        else
            going.append(item);
    }
    // No progress dialog is opened when there is nothing to send.
    if (going.isEmpty()) {
        showFilesStayed(stayed, {});
        return;
    }
    ProgressObject *progress = newRequestProgress(tr("Deleting media from the camera."));
    emit manager->showProgressDialog(progress);
    deleteMediaRecursive(going, progress, stayed);
}

// The camera's driver confirms each file on the card right before its
// delete and sends one at a time; a cancel in the progress dialog keeps
// the files not sent yet. Once all have ended, the user hears which stayed.
void QmlMediaBrowserHelperObject::deleteMediaRecursive(const QList<MediaItem *> &items, ProgressObject *progress,
                                                       const QStringList &stayed)
{
    QPointer<ProgressObject> guardedProgress(progress);
    // The dialog is already open at this point, so even the early way out has to close it and
    // still report the files kept before.
    if (!m_camera || items.isEmpty()) {
        finishProgress(guardedProgress);
        showFilesStayed(stayed, {});
        return;
    }
    // One flag is shared by the dialog's cancel, the destructor and the camera. Being a shared
    // pointer, it lives as long as any of them holds it.
    auto canceled = std::make_shared<bool>(false);
    if (progress)
        connect(progress, &ProgressObject::cancel, this, [canceled] { *canceled = true; });
    m_deleteCancels.append(canceled);
    QPointer<QmlMediaBrowserHelperObject> self(this);
    // The whole list goes to the camera in this one call; despite the name, this method does not
    // call itself. The callback gets the outcomes together.
    m_camera->deleteMediaItems(items, canceled,
                               [self, guardedProgress, stayed, canceled](const QList<MediaDeleteOutcome> &outcomes) {
                                   // Done before the page is tested: the dialog belongs to the
                                   // camera and would stay open if the page had closed meanwhile.
                                   finishProgress(guardedProgress);
                                   if (!self)
                                       return;
                                   // The delete has ended, so the destructor has no flag to set
                                   // for it any more. Shared pointers compare by address, so this
                                   // removes the right flag even when several deletes are running.
                                   self->m_deleteCancels.removeOne(canceled);
                                   self->showFilesStayed(stayed, outcomes);
                               });
}

void QmlMediaBrowserHelperObject::finishProgress(const QPointer<ProgressObject> &progress)
{
    // The pointer is null when the camera has gone and taken the dialog's object along; nothing is
    // left to close then.
    if (!progress)
        return;
    emit progress->finished();
    progress->deleteLater();
}

// A refused delete is an error; files kept by the rules, or no longer on
// the card as listed, are named with why.
void QmlMediaBrowserHelperObject::showFilesStayed(QStringList stayed, const QList<MediaDeleteOutcome> &outcomes)
{
    QStringList refused;
    for (const MediaDeleteOutcome &outcome : outcomes) {
        // Deleted files are not reported. The others become a line with name and reason, or the
        // name alone when no reason was given.
        if (outcome.kind == MediaDeleteOutcome::Deleted)
            continue;
        QString line = outcome.reason.isEmpty() ? outcome.name : tr("%1: %2").arg(outcome.name, outcome.reason);
        (outcome.refused ? refused : stayed).append(line);
    }
    // With a refusal there is one error dialog that also carries the files that merely stayed, so
    // the user does not get two. One refused file and two kept ones give a first part with one
    // line and a second with two.
    if (!refused.isEmpty()) {
        QString message = tr("Error while deleting media item.") + QLatin1Char('\n') + namedLines(refused);
        if (!stayed.isEmpty())
            message += QStringLiteral("\n\n") + tr("These files stayed on the camera:") + QLatin1Char('\n')
                       + namedLines(stayed);
        showMessage(tr("Error"), message);
        return;
    }
    // Reached without a refusal, so the kept files are plain information. When all files were
    // deleted and none was kept, no dialog appears.
    if (!stayed.isEmpty())
        showMessage(tr("Info"), tr("These files stayed on the camera:") + QLatin1Char('\n') + namedLines(stayed));
}

void QmlMediaBrowserHelperObject::downloadItem(MediaItem *item)
{
    if (!m_camera || !item)
        return;
    // A single item is queued directly, without a DownloadBatch and its queued signal, so the
    // message follows the call at once.
    m_camera->createMediaDownloadItem(item, ignoreResult, false, QString());
    showMessage(Translator::instance()->strInfo(), tr("The media item has been added to the download manager."));
}

void QmlMediaBrowserHelperObject::openMediaItem(MediaItem *item)
{
    // Items without a URL to copy cannot be opened either. TolerantMode lets QUrl correct common
    // slips in the address, such as a space that is not encoded.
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
    // Opening and copying both need the item's URL, so they are offered together or not at all.
    if (item->supportsUrlCopy()) {
        connect(m_popupMenuEntries->addMenuEntry(texts->strOpenIn(), glyphs->fa_folder_open(), true),
                &MenuInfoItem::triggered, this, [this, entry] { openMediaItem(entry); });
        connect(m_popupMenuEntries->addMenuEntry(texts->strCopyUrlToClipboard(), glyphs->fa_clipboard(), true),
                &MenuInfoItem::triggered, this, [entry] {
                    if (entry)
                        QGuiApplication::clipboard()->setText(entry->getUrl(), QClipboard::Clipboard);
                });
    }
    // Download and Delete act on the entry the menu was opened on and leave the ticks in the list
    // as they are.
    connect(m_popupMenuEntries->addMenuEntry(texts->strDownload(), glyphs->fa_download(), true),
            &MenuInfoItem::triggered, this, [this, entry] { downloadItem(entry); });
    connect(m_popupMenuEntries->addMenuEntry(texts->strDelete(), glyphs->fa_trash(), true), &MenuInfoItem::triggered,
            this, [this, entry] { askToDeleteItem(entry); });
}

void QmlMediaBrowserHelperObject::popupMenuClosed()
{
    // Leaves the list object in place for the next opening, which fills it again.
    if (m_popupMenuEntries)
        m_popupMenuEntries->clear();
}
