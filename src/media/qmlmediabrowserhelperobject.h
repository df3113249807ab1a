#pragma once

#include "camera/appconstants.h"
#include "media/abstractmediamanager.h"
#include "media/sortedmediaitemmodel.h"
#include "qmlmodels/abstractqmlhelper.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

class AbstractAppManager;
class AbstractCamera;
class AbstractFileDirMediaItem;
class MediaItem;
class ProgressObject;

// The controller of the media browser page: the grid of one camera's media
// through a sorted view, the selection, downloads into the queue, deletion on
// the camera, and the popup menu of one item. Every camera request continues
// in a callback that may run after the page has closed or the camera has gone,
// so the callbacks hold guarded pointers only.
class QmlMediaBrowserHelperObject : public AbstractQmlHelper
{
    Q_OBJECT
    Q_PROPERTY(AbstractCamera *camera READ camera WRITE set_camera NOTIFY cameraChanged)
    LV_READONLY_PROPERTY(MenuInfoItemList *, popupMenuEntries)
    LV_READONLY_PROPERTY(SortedMediaItemModel *, sortedMedia)

public:
    explicit QmlMediaBrowserHelperObject(QObject *parent = nullptr);

    AbstractCamera *camera() const { return m_camera; }

    // Reloads the camera's list under a progress dialog.
    Q_INVOKABLE void refreshMediaItems();
    Q_INVOKABLE void createPopupMenuForMediaItem(MediaItem *item);
    Q_INVOKABLE void popupMenuClosed();
    // The item's file on the camera, handed to the desktop (a double click).
    Q_INVOKABLE void openMediaItem(MediaItem *item);
    // The grid shows the rows first to last of sortedMedia: their thumbnails
    // come first, and only those near them stay decoded.
    Q_INVOKABLE void showRows(int first, int last);

    // Deletes the items on the camera one after another; an error or a
    // cancel in the progress dialog ends the chain. stayed names the files
    // kept on the camera, told once all are deleted.
    void deleteMediaRecursive(const QList<MediaItem *> &items, ProgressObject *progress,
                              const QStringList &stayed = QStringList());

public Q_SLOTS:
    bool set_camera(AbstractCamera *camera);

Q_SIGNALS:
    void cameraChanged(AbstractCamera *camera);

protected Q_SLOTS:
    void fillMenus() override;

private Q_SLOTS:
    void changeSelect(bool selected);
    void selectAllPhotos();
    void selectAllVideos();

private:
    using GuardedItems = QList<QPointer<MediaItem>>;

    // The ticked files that stay on the camera: by their downloads (waiting,
    // running, or ended without a verified copy) or by a RAW twin with no
    // copy here or not known yet, with a reason each; and the twins that go
    // with their photos.
    struct KeptFiles
    {
        QSet<uint> keys;
        QHash<uint, QString> reasons;
        int queued = 0;
        int unverified = 0;
        QStringList forTwin;
        QStringList twinsGoing;
    };

    QList<MediaItem *> checkedItems() const;
    void downloadCheckedItems();
    QSet<uint> queuedKeys() const;
    int queuedCount(const QList<MediaItem *> &items) const;
    static QString queuedFilesStayText(int count);
    void showQueuedFilesStay(int count);
    // The media manager of a camera's file; null for any other item.
    static AbstractMediaManager *managerOf(MediaItem *item);
    static AbstractFileDirMediaItem *uncopiedTwin(MediaItem *item);
    static QString twinStaysText(MediaItem *item, AbstractFileDirMediaItem *twin);
    static AbstractMediaManager::TwinKnowledge twinKnowledge(MediaItem *item);
    static bool twinUnknown(MediaItem *item);
    static QString twinUnknownReason(MediaItem *item);
    static QString twinUnknownText(MediaItem *item);
    static QString namedLines(QStringList lines);
    KeptFiles keptFiles(const QList<MediaItem *> &items, const QHash<uint, QString> &fixed = {}) const;
    void showCheckedFilesStay(const KeptFiles &kept);
    QString keptOnCameraNote(int kept, int unverified) const;
    static QList<MediaItem *> deleteOrder(const QList<MediaItem *> &checked, const QHash<uint, QString> &kept);
    void showFilesStayed(const QStringList &stayed);
    void askToDeleteCheckedItems();
    void askToDeleteItem(MediaItem *item);
    void downloadItem(MediaItem *item);
    void deleteNext(GuardedItems items, QPointer<ProgressObject> progress, QStringList stayed);
    void addSortEntry(MenuInfoItem *parent, const QString &title, const QString &icon,
                      SortedMediaItemModel::SortType sortType, bool ascending);
    void showMessage(const QString &title, const QString &message);
    ProgressObject *newRequestProgress(const QString &message);
    static void showRefreshOutcome(AbstractAppManager *manager, AppConstants::CommandResult result,
                                   const QString &message);

    QPointer<AbstractCamera> m_camera;
    bool m_menusFilled = false;
};
