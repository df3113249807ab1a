/*
 * Serves choice rows to views and finds them by value. getItemForValue() builds on
 * getIndexOfValue(), a linear search in which the first of several equal values wins and -1 means
 * no match.
 */
#include "qmlmodels/keyvalueitemlist.h"

KeyValueItemList::KeyValueItemList(QObject *parent)
    : ReportedObjectListModel<KeyValueItem>(parent)
{
}

QVariant KeyValueItemList::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole) {
        // An invalid index or a null row gives an empty QVariant instead of a label.
        const KeyValueItem *item = index.isValid() ? at(index.row()) : nullptr;
        return item ? QVariant(item->label()) : QVariant();
    }
    return ReportedObjectListModel<KeyValueItem>::data(index, role);
}

int KeyValueItemList::getIndexOfValue(const QVariant &value) const
{
    for (int i = 0; i < items().count(); ++i) {
        if (items().at(i)->value() == value)
            return i;
    }
    return -1;
}

KeyValueItem *KeyValueItemList::getItemForValue(const QVariant &value) const
{
    const int idx = getIndexOfValue(value);
    if (idx < 0)
        return nullptr;
    KeyValueItem *item = at(idx);
    handOverToQml(item);
    return item;
}
