#pragma once

#include "qmlmodels/keyvalueitem.h"
#include "qmlmodels/objectlistmodel.h"

class KeyValueItemList : public ReportedObjectListModel<KeyValueItem>
{
    Q_OBJECT

public:
    explicit KeyValueItemList(QObject *parent = nullptr);

    // The display role serves the row's label.
    QVariant data(const QModelIndex &index, int role) const override;

    // The first row whose value equals the argument by variant equality.
    Q_INVOKABLE int getIndexOfValue(const QVariant &value) const;
    Q_INVOKABLE KeyValueItem *getItemForValue(const QVariant &value) const;
};
