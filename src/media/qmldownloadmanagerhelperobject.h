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
