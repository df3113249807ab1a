#pragma once

#include "camera/appconstants.h"
#include "media/abstractmediamanager.h"
#include "media/cameradeleterules.h"
#include "media/sortedmediaitemmodel.h"
#include "qmlmodels/abstractqmlhelper.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <memory>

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
    // Deletes the page started and has not sent yet stay unsent.
    ~QmlMediaBrowserHelperObject() override;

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

    // Deletes the items on the camera one after another; a refusal or a
    // cancel in the progress dialog ends the chain. stayed names the files
    // kept on the camera, told with those that stayed once all have ended.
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

    QList<MediaItem *> checkedItems() const;
    void downloadCheckedItems();
    static QString queuedFilesStayText(int count);
    static QString namedLines(QStringList lines);
    void showChosenFilesStay(const CameraDeleteRules::Judgement &judged);
    static QString keptOnCameraNote(int kept, int unverified);
    static QString withoutCopyNote(int withoutCopy, int chosen);
    void askToDeleteCheckedItems();
    void askToDeleteItem(MediaItem *item);
    void askToDelete(const QList<MediaItem *> &chosen, const QString &questionText);
    void deleteAnswered(const GuardedItems &chosen, const QHash<uint, QString> &keptAtQuestion);
    static void finishProgress(const QPointer<ProgressObject> &progress);
    void showFilesStayed(QStringList stayed, const QList<MediaDeleteOutcome> &outcomes);
    void downloadItem(MediaItem *item);
    void addSortEntry(MenuInfoItem *parent, const QString &title, const QString &icon,
                      SortedMediaItemModel::SortType sortType, bool ascending);
    void showMessage(const QString &title, const QString &message);
    ProgressObject *newRequestProgress(const QString &message);
    static void showRefreshOutcome(AbstractAppManager *manager, AppConstants::CommandResult result,
                                   const QString &message);

    QPointer<AbstractCamera> m_camera;
    bool m_menusFilled = false;
    // What cancels each chain of deletes under way.
    QList<std::shared_ptr<bool>> m_deleteCancels;
};
