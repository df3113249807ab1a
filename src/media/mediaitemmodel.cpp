/*
 * Feeds a camera's media list to its views, with a thumbnail or the placeholder per row, and
 * remembers which rows a view has on screen. At application start it hands the camera class the
 * function that makes these lists. Removal by item and by key share one search, and showRows
 * stores a range and announces it through shownRowsChanged.
 */
#include "media/mediaitemmodel.h"

#include "camera/abstractcamera.h"

#include <QCoreApplication>
#include <QPixmap>

namespace {

MediaItemModel *makeCameraMediaItems(AbstractCamera *camera)
{
    return new MediaItemModel(camera);
}

void installCameraMediaItems()
{
    AbstractCamera::setMediaItemsMaker(&makeCameraMediaItems);
    // The camera's meta-object knows its mediaItems property by name only;
    // pages read the property through this registration.
    qRegisterMetaType<MediaItemModel *>();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installCameraMediaItems)

MediaItemModel::MediaItemModel(QObject *parent)
    : ReportedObjectListModel<MediaItem>(parent)
    , m_defaultIcon(QImage(QStringLiteral(":/images/busy_black.png"))
                        .scaled(IconSize, IconSize, Qt::KeepAspectRatio, Qt::FastTransformation))
{
}

QVariant MediaItemModel::data(const QModelIndex &index, int role) const
{
    MediaItem *item = index.isValid() ? at(index.row()) : nullptr;
    if (item && role == Qt::DisplayRole)
        return item->readableName();
    if (item && role == Qt::DecorationRole) {
        if (item->icon().isNull())
            return m_defaultIcon;
        return QPixmap::fromImage(item->icon())
            .scaled(IconSize, IconSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    return ObjectListModel<MediaItem>::data(index, role);
}

void MediaItemModel::remove(MediaItem *item)
{
    if (item)
        removeItemOrKey(item, item->hashKey());
}

void MediaItemModel::removeItemOrKey(MediaItem *item, uint key)
{
    // The object itself wins over the key. Several rows may share a key, in which case the first
    // goes; with no match row stays -1 and is passed on as such.
    int row = item ? items().indexOf(item) : -1;
    for (int i = 0; i < items().count() && row < 0; ++i) {
        if (items().at(i)->hashKey() == key)
            row = i;
    }
    ObjectListModel<MediaItem>::remove(row);
}

void MediaItemModel::showRows(QAbstractProxyModel *view, int first, int last)
{
    if (m_shownView == view && m_firstShown == first && m_lastShown == last)
        return;
    // The old view's connection has to go, or its later destruction would wipe the range set by
    // its successor.
    if (m_shownView != view) {
        if (m_shownView)
            disconnect(m_shownView, &QObject::destroyed, this, nullptr);
        // A view that goes shows nothing any more.
        if (view) {
            connect(view, &QObject::destroyed, this, [this] {
                // A last row below the first stands for a range not known.
                m_firstShown = 0;
                m_lastShown = -1;
                emit shownRowsChanged();
            });
        }
    }
    m_shownView = view;
    m_firstShown = first;
    m_lastShown = last;
    emit shownRowsChanged();
}
