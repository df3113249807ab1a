#pragma once

#include "media/mediaitem.h"
#include "qmlmodels/reportedobjectlistmodel.h"

#include <QAbstractProxyModel>
#include <QImage>
#include <QPointer>

// One camera's media list, shown with a thumbnail per row: items without a
// thumbnail of their own show the list's placeholder icon. Media items
// report their changes and their end to the lists holding them, so a
// camera's list of thousands of files costs no connections.
class MediaItemModel : public ReportedObjectListModel<MediaItem>
{
    Q_OBJECT

public:
    static constexpr int IconSize = 80;

    explicit MediaItemModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    // The list's own rows and its one column, without asking rowCount and
    // columnCount: a sorted view makes two indexes for each comparison.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override
    {
        if (row < 0 || column != 0 || row >= items().count() || parent.isValid())
            return QModelIndex();
        return createIndex(row, column);
    }

    using ObjectListModel<MediaItem>::remove;
    // A copy of a listed item, such as the download queue keeps, removes the
    // listed item it was made from: the row is found by key when the object
    // itself is not listed.
    void remove(MediaItem *item) override;
    // The listed item, or else the first listed one with the key: by the
    // time a camera confirms a delete, the item may be gone.
    void removeItemOrKey(MediaItem *item, uint key);

    QImage defaultIcon() const { return m_defaultIcon; }

    // What a view of the list shows: the rows first to last of view are on
    // screen (last below first: not known yet). The camera's media manager
    // fetches their thumbnails first and holds decoded thumbnails only for
    // the rows near them.
    void showRows(QAbstractProxyModel *view, int first, int last);
    // Null when no view says what it shows; the list's own order counts then.
    QAbstractProxyModel *shownView() const { return m_shownView.data(); }
    int firstShownRow() const { return m_firstShown; }
    int lastShownRow() const { return m_lastShown; }

Q_SIGNALS:
    void shownRowsChanged();

private:
    QImage m_defaultIcon;
    QPointer<QAbstractProxyModel> m_shownView;
    int m_firstShown = 0;
    int m_lastShown = -1;
};
