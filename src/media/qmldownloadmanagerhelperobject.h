#pragma once

#include "qmlmodels/abstractqmlhelper.h"

class MediaDownloadItem;
class MediaDownloadManager;

// The controller of the download manager page: the queue's menus (cancel all,
// clear the ended entries, close) and the popup menu of one entry.
class QmlDownloadManagerHelperObject : public AbstractQmlHelper
{
    Q_OBJECT
    LV_READONLY_PROPERTY(MenuInfoItemList *, popupMenuEntries)

public:
    explicit QmlDownloadManagerHelperObject(QObject *parent = nullptr);

    // Copy URL, remove, open and cancel, as far as the entry's state allows.
    Q_INVOKABLE void createPopupMenuForDownloadItem(MediaDownloadItem *item);
    Q_INVOKABLE void popupMenuClosed();
    // Opens the downloaded file with the desktop's application for it.
    Q_INVOKABLE void openDownloadedItem(MediaDownloadItem *item);
    // Shows the downloaded file in its folder, in the desktop's file manager.
    Q_INVOKABLE void showDownloadedItemInFolder(MediaDownloadItem *item);
    // Where a finished entry's file is now, by its own name (the photo
    // library may have given it another) and its folder; empty for none.
    Q_INVOKABLE QString placeText(const QString &downloadedFilePath) const;

    // An entry that is no longer transferring: ended, or left behind by a
    // camera that is gone.
    static bool isRemovable(const MediaDownloadItem *item);

protected Q_SLOTS:
    void fillMenus() override;

private:
    MediaDownloadManager *queue() const;
    void askCancelAll();

    bool m_menusFilled = false;
};
