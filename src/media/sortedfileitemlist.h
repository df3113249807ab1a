#pragma once

#include "media/fileitem.h"
#include "qmlmodels/sortedobjectlistmodel.h"

// The local media page's view of the local files: sorted by name, date, size
// or type and filtered by a part of the file name.
class SortedFileItemList : public SortedObjectListModel
{
    Q_OBJECT
public:
    enum SortType { ST_Name = 0, ST_Date = 1, ST_Size = 2, ST_Type = 3 };
    Q_ENUM(SortType)

private:
    LV_WRITABLE_PROPERTY(SortType, sortType)

public:
    explicit SortedFileItemList(QObject *parent = nullptr);

    // Sorts once by both values; a new sort type with the same direction
    // reorders the rows too.
    Q_INVOKABLE void sortBy(SortType sortType, bool ascending);
    Q_INVOKABLE FileItem *get(int idx) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    FileItem *sourceItem(int sourceRow) const;
};
