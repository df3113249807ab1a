#pragma once

#include "media/sortedfileitemlist.h"
#include "qmlmodels/abstractqmlhelper.h"

class FileItem;
class FileItemList;

// The controller of the local media page: the media files that stayed in the
// download folder, newest first, to open, share or delete.
class QmlLocalMediaHelperObject : public AbstractQmlHelper
{
    Q_OBJECT
    LV_READONLY_PROPERTY(MenuInfoItemList *, popupMenuEntries)
    LV_READONLY_PROPERTY(SortedFileItemList *, sortedMedia)
    // Where downloads end up: the download folder, and the photo library's
    // folders for photos and videos; what the page lists stayed behind.
    LV_READONLY_PROPERTY(QString, foldersNote)

public:
    explicit QmlLocalMediaHelperObject(QObject *parent = nullptr);

    // Lists the download folder anew; ticks are lost.
    Q_INVOKABLE void refreshMediaItems();
    Q_INVOKABLE void createPopupMenuForMediaItem(FileItem *item);
    Q_INVOKABLE void popupMenuClosed();
    // Opens the file with the desktop's application for it.
    Q_INVOKABLE void openMediaItem(FileItem *item);

    // The suffixes listed, as name patterns matched without regard to case.
    static QStringList mediaNamePatterns();

protected Q_SLOTS:
    void fillMenus() override;

private Q_SLOTS:
    void changeSelect(bool selected);

private:
    void updateFoldersNote(const QString &downloadFolder);
    void askToDeleteCheckedItems();
    void askToDeleteItem(FileItem *item);
    void shareItem(FileItem *item);
    // Removes the file, its stored thumbnail and its row; false when the file
    // stays, and then so does its row.
    bool deleteItem(FileItem *item);
    void reportUndeleted(const QStringList &names);
    void showMessage(const QString &title, const QString &message);

    FileItemList *m_files;
    bool m_menusFilled = false;
};
