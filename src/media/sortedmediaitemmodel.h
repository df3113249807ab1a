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

    // The source as a media list, read directly by row: a sort of thousands
    // of items asks for two items per comparison. Only compared with
    // sourceModel(), never followed once the source is gone.
    MediaItemModel *m_list = nullptr;
};
