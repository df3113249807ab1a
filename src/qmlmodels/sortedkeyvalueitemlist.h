#pragma once

#include "qmlmodels/keyvalueitem.h"
#include "qmlmodels/sortedobjectlistmodel.h"

// The sorted and searchable view of a KeyValueItemList that the list
// selection page shows.
class SortedKeyValueItemList : public SortedObjectListModel
{
    Q_OBJECT

public:
    enum SortType { ST_Name = 0, ST_Value = 1, ST_Order = 2 };
    Q_ENUM(SortType)

private:
    LV_WRITABLE_PROPERTY(SortType, sortType)

public:
    explicit SortedKeyValueItemList(QObject *parent = nullptr);

    Q_INVOKABLE KeyValueItem *get(int idx) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    KeyValueItem *sourceItem(int sourceRow) const;
};
