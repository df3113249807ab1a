/*
 * Fills the toolbar, bottom and popup menus of the download page and carries out what is clicked
 * in them. The download queue is looked up through the app manager at each click, not kept, so a
 * click does nothing when there is none. One popup list is emptied and filled anew for the entry
 * it opens on; its handlers hold a guarded pointer and hand it to methods that return on null.
 * Cancelling the queue takes two steps, a question and then the action in its answer slot.
 */
#include "media/qmldownloadmanagerhelperobject.h"

#include "app/abstractappmanager.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "platform/ios/sharesheet.h"
#include "qmlmodels/questionobject.h"
#include "texts/fontawesomesymbols.h"
#include "texts/translator.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

QmlDownloadManagerHelperObject::QmlDownloadManagerHelperObject(QObject *parent)
    : AbstractQmlHelper(parent)
    , m_popupMenuEntries(new MenuInfoItemList(this))
{
}

// Null without an app manager, so the callers test the result before they use it.
MediaDownloadManager *QmlDownloadManagerHelperObject::queue() const
{
    AbstractAppManager *manager = appManager();
    return manager ? manager->mediaDownloader() : nullptr;
}

void QmlDownloadManagerHelperObject::fillMenus()
{
    // The flag is set after this test, so a call made before the app manager exists leaves the
    // menus to a later call, and a call after that adds no second set of entries.
    if (!appManager() || m_menusFilled)
        return;
    m_menusFilled = true;
    Translator *texts = Translator::instance();
    FontAwesomeSymbols *glyphs = FontAwesomeSymbols::instance();

    MenuInfoItem *cancelAll = topMenus()->addMenuEntry(texts->strCancel(), glyphs->fa_stop(), true);
    connect(cancelAll, &MenuInfoItem::triggered, this, &QmlDownloadManagerHelperObject::askCancelAll);
    MenuInfoItem *clear = topMenus()->addMenuEntry(texts->strClear(), glyphs->fa_trash(), true);
    connect(clear, &MenuInfoItem::triggered, this, [this] {
        if (MediaDownloadManager *downloads = queue())
            downloads->removeEndedDownloads();
    });
    MenuInfoItem *close = bottomMenus()->addMenuEntry(texts->strClose(), QString(), true, MenuInfoItem::MT_Button);
    connect(close, &MenuInfoItem::triggered, this, &AbstractQmlHelper::requestPageClose);
}

// Cancelling a queue of large files throws away hours of transfer: one click
// on the toolbar's icon must not do it unasked.
void QmlDownloadManagerHelperObject::askCancelAll()
{
    MediaDownloadManager *downloads = queue();
    // A missing queue counts as zero open downloads, so both cases end without a question.
    const int open = downloads ? downloads->openDownloadCount() : 0;
    if (open == 0)
        return;
    auto *question = new QuestionObject(tr("Cancel all downloads"),
                                        MediaDownloadManager::stillDownloadingText(open) + QStringLiteral("\n\n")
                                            + tr("Cancel all of them?"),
                                        this);
    question->update_questionType(QuestionObject::QT_YesNo);
    // The queue is fetched again because the answer may come much later. The question is emitting
    // this very signal, so it is released with deleteLater() rather than deleted on the spot.
    connect(question, &QuestionObject::finished, this, [this, question](QuestionObject::Result result) {
        question->deleteLater();
        MediaDownloadManager *downloads = queue();
        if (result == QuestionObject::R_Ok && downloads)
            downloads->cancelAllDownloads();
    });
    // appManager() needs no null test here: a count above zero means queue() found a downloader,
    // and it finds one only through the app manager.
    emit appManager()->showQuestionDialog(question);
}

// Pending entries pass as well, since the status test excludes DS_Downloading alone. A downloading
// entry passes once its camera pointer is null; a null item does not.
bool QmlDownloadManagerHelperObject::isRemovable(const MediaDownloadItem *item)
{
    return item && (item->downloadStatus() != MediaDownloadItem::DS_Downloading || !item->ptrCamera());
}

void QmlDownloadManagerHelperObject::createPopupMenuForDownloadItem(MediaDownloadItem *item)
{
    // Emptied before the null test, so a call without an item leaves an empty menu, not the
    // entries of the item before. What is offered follows the entry's state at this moment and is
    // not updated while the menu is open.
    m_popupMenuEntries->clear();
    if (!item)
        return;
    Translator *texts = Translator::instance();
    FontAwesomeSymbols *glyphs = FontAwesomeSymbols::instance();
    // The menu may outlive the entry: "Clear" or a removal elsewhere deletes it.
    QPointer<MediaDownloadItem> entry(item);

    MediaItem *media = item->media();
    if (media && media->supportsUrlCopy()) {
        MenuInfoItem *copy = m_popupMenuEntries->addMenuEntry(texts->strCopyUrlToClipboard(), glyphs->fa_copy(), true);
        connect(copy, &MenuInfoItem::triggered, this, [entry] {
            if (entry && entry->media())
                QGuiApplication::clipboard()->setText(entry->media()->getUrl(), QClipboard::Clipboard);
        });
    }
    if (isRemovable(item)) {
        MenuInfoItem *remove = m_popupMenuEntries->addMenuEntry(texts->strRemove(), glyphs->fa_remove(), true);
        connect(remove, &MenuInfoItem::triggered, this, [this, entry] {
            MediaDownloadManager *downloads = queue();
            if (entry && downloads)
                downloads->remove(entry.data());
        });
    }
    // The disk is asked too: a finished entry whose file was moved away gets neither of the two
    // open entries.
    const MediaDownloadItem::DownloadStatus status = item->downloadStatus();
    // What a double click does, for the keyboard.
    if (status == MediaDownloadItem::DS_Finished && QFileInfo(item->downloadedFilePath()).isFile()) {
        MenuInfoItem *open = m_popupMenuEntries->addMenuEntry(texts->strOpenIn(), glyphs->fa_folder_open(), true);
        connect(open, &MenuInfoItem::triggered, this, [this, entry] { openDownloadedItem(entry); });
        MenuInfoItem *folder = m_popupMenuEntries->addMenuEntry(tr("Show in folder"), glyphs->fa_folder(), true);
        connect(folder, &MenuInfoItem::triggered, this, [this, entry] { showDownloadedItemInFolder(entry); });
    }
    // A finished entry whose delete is not sent yet can still keep its original.
    if (status == MediaDownloadItem::DS_Pending || status == MediaDownloadItem::DS_Downloading
        || item->deleteFromCameraPending()) {
        // Cancel can stand beside the others. A pending entry gets Remove and Cancel; a finished
        // one with its file in place and its delete still pending gets Remove, both open entries
        // and Cancel.
        MenuInfoItem *cancel = m_popupMenuEntries->addMenuEntry(texts->strCancel(), glyphs->fa_stop(), true);
        connect(cancel, &MenuInfoItem::triggered, this, [entry] {
            if (entry)
                emit entry->cancelDownload();
        });
    }
}

void QmlDownloadManagerHelperObject::popupMenuClosed()
{
    if (m_popupMenuEntries)
        m_popupMenuEntries->clear();
}

void QmlDownloadManagerHelperObject::openDownloadedItem(MediaDownloadItem *item)
{
    // Without a path there is no file to speak of, so nothing is shown.
    if (!item || item->downloadedFilePath().isEmpty())
        return;
    const QString path = item->downloadedFilePath();
    if (QFileInfo(path).isFile()) {
        // fromLocalFile() encodes the path, so a "#" or "%" in a file name is not taken for URL
        // syntax.
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    // The path follows the file into the photo library, so a file missing
    // there was moved or deleted since; the user should know why nothing opens.
    AbstractAppManager *manager = appManager();
    // An entry that has not finished ends here silently, as its missing file is no news.
    if (manager && item->downloadStatus() == MediaDownloadItem::DS_Finished)
        emit manager->showMessageDialog(Translator::instance()->strInfo(),
                                        tr("The file %1 is no longer there: it was moved or deleted.")
                                            .arg(QDir::toNativeSeparators(path)));
}

void QmlDownloadManagerHelperObject::showDownloadedItemInFolder(MediaDownloadItem *item)
{
    if (!item || item->downloadedFilePath().isEmpty())
        return;
    const QString path = item->downloadedFilePath();
    // The file is not tested here first: the answer of shareFile() decides whether the message is
    // shown.
    if (ShareSheetBackend::current()->shareFile(path))
        return;
    if (AbstractAppManager *manager = appManager())
        emit manager->showMessageDialog(Translator::instance()->strInfo(),
                                        tr("The file %1 is no longer there: it was moved or deleted.")
                                            .arg(QDir::toNativeSeparators(path)));
}

QString QmlDownloadManagerHelperObject::placeText(const QString &downloadedFilePath) const
{
    if (downloadedFilePath.isEmpty())
        return QString();
    const QFileInfo file(downloadedFilePath);
    // Both values go into one arg() call, which fills the places in a single pass, so a "%2"
    // inside a file name stays as it is. "/media/trip/a.jpg" gives "Saved as a.jpg in
    // /media/trip".
    return tr("Saved as %1 in %2").arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}
