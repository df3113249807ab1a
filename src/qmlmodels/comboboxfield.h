#pragma once

#include "qmlmodels/genericfield.h"
#include "qmlmodels/keyvalueitemlist.h"

// A choice among the rows of its own list.
class ComboBoxField : public GenericField
{
    Q_OBJECT
    LV_READONLY_PROPERTY(KeyValueItemList *, rows)
    LV_WRITABLE_PROPERTY(int, currentIndex)
    LV_READONLY_PROPERTY(QString, textRole)
    // What a button-combined row shows; starts as rows, and replacing either
    // pointer leaves the other alone.
    LV_READONLY_PROPERTY(QAbstractListModel *, model)

public:
    explicit ComboBoxField(const QString &label, QObject *parent = nullptr);

    // The row at currentIndex; null when nothing valid is chosen.
    Q_INVOKABLE KeyValueItem *currentItem() const;
};
