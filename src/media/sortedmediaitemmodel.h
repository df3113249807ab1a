#pragma once

#include "media/mediaitem.h"
#include "media/mediaitemmodel.h"
#include "qmlmodels/sortedobjectlistmodel.h"

// The media browser's view of a camera's media list: newest first unless
// told otherwise, filtered by a part of the file name.
class SortedMediaItemModel : public SortedObjectListModel
{
    Q_OBJECT
public:
    enum SortType { ST_Date = 0, ST_Name = 1, ST_Video = 2, ST_Image = 3, ST_FileSize = 4 };
    Q_ENUM(SortType)

private:
    LV_WRITABLE_PROPERTY(SortType, sortType)

public:
    explicit SortedMediaItemModel(QObject *parent = nullptr);

    // Sorts once by both values; the menus that call it need no change
    // signals, which would sort a second time.
    Q_INVOKABLE void sortBy(SortType sortType, bool ascending);
    Q_INVOKABLE MediaItem *get(int idx) const;

    void setSourceModel(QAbstractItemModel *sourceModel) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    MediaItem *sourceItem(int sourceRow) const;
    qint64 sourceDate(int sourceRow) const;
    void forgetDates() { m_datesKnown = false; }
    void refreshDates(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    // The source as a media list, read directly by row: a sort of thousands
    // of items asks for two items per comparison. Cleared when the list
    // goes.
    MediaItemModel *m_list = nullptr;
    QList<QMetaObject::Connection> m_listConnections;
    // The dates of the list's rows, read once for all comparisons until the
    // rows change: a sort of a whole card would otherwise visit each item
    // object many times over.
    mutable QVector<qint64> m_dates;
    mutable bool m_datesKnown = false;
};
