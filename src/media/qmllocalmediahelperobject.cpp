/*
 * Lists the media files found in the download folder, with their stored thumbnails, and lets the
 * user tick, share, open or delete them. m_files holds the rows and is rebuilt from disk by a
 * refresh; m_sortedMedia is a sorted view on it, so the code here changes m_files and leaves the
 * order to the view. Both ways to delete first ask a question and then, in its answer slot, pass
 * through deleteItem(), with failures gathered for reportUndeleted(). Since a refresh replaces the
 * rows, what waits for a click or an answer either guards its item or looks the items up again.
 */
#include "media/qmllocalmediahelperobject.h"

#include "app/abstractappmanager.h"
#include "media/fileitem.h"
#include "media/fileitemlist.h"
#include "platform/ios/iosdocumentopener.h"
#include "platform/ios/iosgallerysaver.h"
#include "qmlmodels/questionobject.h"
#include "settings/globalsettings.h"
#include "storage/databasemanager.h"
#include "texts/fontawesomesymbols.h"
#include "texts/translator.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

QmlLocalMediaHelperObject::QmlLocalMediaHelperObject(QObject *parent)
    : AbstractQmlHelper(parent)
    , m_popupMenuEntries(new MenuInfoItemList(this))
    , m_sortedMedia(new SortedFileItemList(this))
    , m_files(new FileItemList(this))
{
    m_sortedMedia->setSourceModel(m_files);
    // False asks for descending order, which puts the newest file first.
    m_sortedMedia->sortBy(SortedFileItemList::ST_Date, false);
}

// refreshMediaItems() filters the folder by this list, so a file with another suffix does not show
// up on the page at all.
QStringList QmlLocalMediaHelperObject::mediaNamePatterns()
{
    // Beside the photos and videos the library may have refused, what it
    // never takes: the camera's proxies, thumbnails and sound files.
    return { QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"), QStringLiteral("*.mp4"),
             QStringLiteral("*.avi"), QStringLiteral("*.mov"), QStringLiteral("*.mkv"), QStringLiteral("*.gpr"),
             QStringLiteral("*.dng"), QStringLiteral("*.wav"), QStringLiteral("*.lrv"), QStringLiteral("*.thm") };
}

void QmlLocalMediaHelperObject::showMessage(const QString &title, const QString &message)
{
    // Without an app manager there is nobody to show the dialog, and the message is dropped.
    if (AbstractAppManager *manager = appManager())
        emit manager->showMessageDialog(title, message);
}

void QmlLocalMediaHelperObject::fillMenus()
{
    if (!appManager())
        return;
    // Stands before the flag test on purpose: each call lists the folder anew, while the menus are
    // built once.
    refreshMediaItems();
    if (m_menusFilled)
        return;
    m_menusFilled = true;
    Translator *texts = Translator::instance();
    FontAwesomeSymbols *glyphs = FontAwesomeSymbols::instance();

    // Nothing is connected to the Select entry itself; its two sub-entries do the work.
    MenuInfoItem *select = topMenus()->addMenuEntry(texts->strSelect(), glyphs->fa_check_square(), true);
    connect(select->subMenus()->addMenuEntry(texts->strSelectAll(), glyphs->fa_check(), true), &MenuInfoItem::triggered,
            this, [this] { changeSelect(true); });
    connect(select->subMenus()->addMenuEntry(texts->strDeselectAll(), glyphs->fa_square_o(), true),
            &MenuInfoItem::triggered, this, [this] { changeSelect(false); });
    connect(topMenus()->addMenuEntry(texts->strRefresh(), glyphs->fa_refresh(), true), &MenuInfoItem::triggered, this,
            &QmlLocalMediaHelperObject::refreshMediaItems);
    connect(topMenus()->addMenuEntry(texts->strDelete(), glyphs->fa_trash(), true), &MenuInfoItem::triggered, this,
            &QmlLocalMediaHelperObject::askToDeleteCheckedItems);

    MenuInfoItem *close = bottomMenus()->addMenuEntry(texts->strClose(), QString(), true, MenuInfoItem::MT_Button);
    connect(close, &MenuInfoItem::triggered, this, &AbstractQmlHelper::requestPageClose);
}

void QmlLocalMediaHelperObject::refreshMediaItems()
{
    if (!appManager())
        return;
    // Cleared before the settings are looked up, so without settings the page shows an empty list
    // rather than an outdated one.
    m_files->clear();
    GlobalSettings *settings = GlobalSettings::instance();
    if (!settings)
        return;
    updateFoldersNote(settings->lastMediaExportPath());
    QDir folder(settings->lastMediaExportPath());
    folder.setNameFilters(mediaNamePatterns());
    // Without QDir::CaseSensitive the patterns match the camera's names in
    // capitals too.
    folder.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::AllDirs);
    DatabaseManager *database = DatabaseManager::instance();
    // AllDirs exempts directories from the name patterns, so folders of any name come back here
    // and the loop has to drop them. The order by name is just that of reading; the page shows the
    // order of m_sortedMedia.
    const QFileInfoList entries = folder.entryInfoList(folder.nameFilters(), folder.filter(), QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        // A ".part" file is a download still under way or one that failed:
        // never a file to open or share.
        if (entry.fileName() == QLatin1String(".") || entry.isDir() || FileItem::isPartialDownload(entry.fileName()))
            continue;
        FileItem *item = FileItem::fromLocalFile(entry);
        // The picture is set before the row is appended, so the row appears with it. Without a
        // database the item keeps the icon it was made with.
        if (database)
            item->update_icon(database->loadThumbnail(item->hashKey()));
        m_files->append(item);
    }
}

void QmlLocalMediaHelperObject::updateFoldersNote(const QString &downloadFolder)
{
    const QString photos = IOSGallerySaver::albumFolder(false);
    const QString videos = IOSGallerySaver::albumFolder(true);
    QStringList lines{ tr("Downloads are saved in %1").arg(QDir::toNativeSeparators(downloadFolder)) };
    // The long note needs both album folders. With both the note has four lines; with one of them
    // empty it has two, the download folder and the plain remark that its files are listed here.
    if (!photos.isEmpty() && !videos.isEmpty()) {
        lines << tr("then photos (RAW ones too) move on to %1").arg(QDir::toNativeSeparators(photos))
              << tr("and videos to %1.").arg(QDir::toNativeSeparators(videos))
              << tr("The camera's other files, and any the photo library could not take, stay in the download "
                    "folder and are listed here.");
    } else {
        lines << tr("The files there are listed here.");
    }
    // Set on each refresh, so a changed download folder shows up in the note the next time the
    // list is read.
    update_foldersNote(lines.join(QLatin1Char('\n')));
}

void QmlLocalMediaHelperObject::changeSelect(bool selected)
{
    // Runs over the source list, so the ticks do not depend on how the view is sorted.
    for (FileItem *item : m_files->items())
        item->set_checked(selected);
}

bool QmlLocalMediaHelperObject::deleteItem(FileItem *item)
{
    // remove() also fails for a file that is not there. The second test tells the cases apart: a
    // file already gone counts as deleted and its thumbnail and row are cleared away, while one
    // that still exists keeps both.
    if (!QFile::remove(item->filename()) && QFileInfo::exists(item->filename()))
        return false;
    if (DatabaseManager *database = DatabaseManager::instance())
        database->removeThumbnail(item->hashKey());
    // Comes last because the hash key is read from the item just before. After a true result the
    // callers do not touch the item again.
    m_files->remove(item);
    return true;
}

// One message for all the files of one delete, not one dialog per file.
void QmlLocalMediaHelperObject::reportUndeleted(const QStringList &names)
{
    if (names.isEmpty())
        return;
    // A single name is put into the sentence; several follow it, one to a line.
    showMessage(Translator::instance()->strError(),
                names.size() == 1 ? tr("The file %1 could not be deleted.").arg(names.first())
                                  : tr("These files could not be deleted:\n%1").arg(names.join(QLatin1Char('\n'))));
}

void QmlLocalMediaHelperObject::askToDeleteCheckedItems()
{
    AbstractAppManager *manager = appManager();
    if (!manager)
        return;
    QStringList names;
    for (FileItem *item : m_files->items()) {
        if (item->checked())
            names.append(item->readableName());
    }
    // With nothing ticked the click has no effect and no question appears.
    if (names.isEmpty())
        return;
    auto *question = new QuestionObject(
        tr("Warning"), QuestionObject::namingFiles(tr("Do you really want to delete the selected local files?"), names), this);
    question->update_questionType(QuestionObject::QT_YesNo);
    connect(question, &QuestionObject::finished, this, [this, question](QuestionObject::Result result) {
        question->deleteLater();
        if (result != QuestionObject::R_Ok)
            return;
        // The ticks are read again from the list as it is at the answer, so no item pointer is
        // carried over the wait. They are gathered first because deleteItem() takes rows out of
        // m_files, which must not happen while that list is being walked.
        QList<FileItem *> checked;
        for (FileItem *item : m_files->items()) {
            if (item->checked())
                checked.append(item);
        }
        QStringList undeleted;
        // A file that cannot be deleted does not stop the others; its row is still there, so its
        // name can be read afterwards.
        for (FileItem *item : checked) {
            if (!deleteItem(item))
                undeleted.append(item->readableName());
        }
        reportUndeleted(undeleted);
    });
    emit manager->showQuestionDialog(question);
}

void QmlLocalMediaHelperObject::askToDeleteItem(FileItem *item)
{
    AbstractAppManager *manager = appManager();
    if (!manager || !item)
        return;
    // A refresh while the question is open can delete the item; the answer then does nothing.
    QPointer<FileItem> guarded(item);
    auto *question = new QuestionObject(
        tr("Warning"), QuestionObject::naming(tr("Do you really want to delete the selected file?"), item->readableName()), this);
    question->update_questionType(QuestionObject::QT_YesNo);
    connect(question, &QuestionObject::finished, this, [this, question, guarded](QuestionObject::Result result) {
        question->deleteLater();
        // The order of the tests matters: deleteItem() runs only after a yes and with the item
        // alive. Its false result leaves the row in place, so the name can still be read for the
        // message.
        if (result == QuestionObject::R_Ok && guarded && !deleteItem(guarded))
            reportUndeleted({ guarded->readableName() });
    });
    emit manager->showQuestionDialog(question);
}

void QmlLocalMediaHelperObject::shareItem(FileItem *item)
{
    if (!item)
        return;
    // Each share gets an opener of its own. It is released when its status message arrives or when
    // the share cannot be started, and otherwise goes with this object.
    auto *opener = new IOSDocumentOpener(this);
    connect(opener, &IOSDocumentOpener::statusMessage, this, [opener](const QString &message, const QString &) {
        qDebug().noquote() << "Got: " + message;
        opener->deleteLater();
    });
    if (!opener->shareFile(item->filename())) {
        // The status message may have asked for the same deletion already; Qt accepts a second
        // deleteLater().
        opener->deleteLater();
        showMessage(Translator::instance()->strError(),
                    tr("The file %1 could not be handed to the desktop.").arg(item->readableName()));
    }
}

void QmlLocalMediaHelperObject::openMediaItem(FileItem *item)
{
    if (!item)
        return;
    // The file test comes first, so the desktop is not asked to open a path that is missing or a
    // folder. Both failures end in the same message.
    if (!QFileInfo(item->filename()).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(item->filename())))
        showMessage(Translator::instance()->strError(), tr("The file %1 could not be opened.").arg(item->readableName()));
}

void QmlLocalMediaHelperObject::createPopupMenuForMediaItem(FileItem *item)
{
    m_popupMenuEntries->clear();
    if (!item)
        return;
    Translator *texts = Translator::instance();
    FontAwesomeSymbols *glyphs = FontAwesomeSymbols::instance();
    // The handlers pass this guarded pointer on at the click. If a refresh has deleted the item by
    // then, the methods get null and return.
    QPointer<FileItem> entry(item);
    // The Save entry runs shareItem(), which hands the file to the opener; nothing is copied here.
    connect(m_popupMenuEntries->addMenuEntry(texts->strSave(), glyphs->fa_floppy_o(), true), &MenuInfoItem::triggered,
            this, [this, entry] { shareItem(entry); });
    connect(m_popupMenuEntries->addMenuEntry(texts->strDelete(), glyphs->fa_trash(), true), &MenuInfoItem::triggered,
            this, [this, entry] { askToDeleteItem(entry); });
    connect(m_popupMenuEntries->addMenuEntry(texts->strOpenIn(), glyphs->fa_folder_open(), true),
            &MenuInfoItem::triggered, this, [this, entry] { openMediaItem(entry); });
}

void QmlLocalMediaHelperObject::popupMenuClosed()
{
    if (m_popupMenuEntries)
        m_popupMenuEntries->clear();
}
