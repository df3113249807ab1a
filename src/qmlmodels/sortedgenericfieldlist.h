#pragma once

#include "qmlmodels/genericfield.h"
#include "qmlmodels/sortedobjectlistmodel.h"

// The searchable view of a form's fields: invisible fields drop out, the
// search matches labels and sections.
class SortedGenericFieldList : public SortedObjectListModel
{
    Q_OBJECT

public:
    enum SortType { ST_Order = 0, ST_Name = 1 };
    Q_ENUM(SortType)

private:
    LV_WRITABLE_PROPERTY(SortType, sortType)

public:
    explicit SortedGenericFieldList(QObject *parent = nullptr);

    Q_INVOKABLE GenericField *get(int idx) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    GenericField *sourceField(int sourceRow) const;
};
