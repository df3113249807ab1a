/*
 * Filters and orders key/value items for a proxy view. The base class holds the search pattern and
 * the direction; this code supplies the row test and the row comparison, which both fetch their
 * item through sourceItem(). A change of the sort type goes to resort(), because the proxy cannot
 * notice by itself that the comparison now differs.
 */
#include "qmlmodels/sortedkeyvalueitemlist.h"

namespace {
bool isNumber(const QVariant &value)
{
    switch (static_cast<QMetaType::Type>(value.userType())) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long:
    case QMetaType::ULong: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::SChar: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Numbers by number, everything else by its text.
bool valueLessThan(const QVariant &left, const QVariant &right)
{
    // As numbers 9 comes before 10, while as text "10" would come before "9".
    if (isNumber(left) && isNumber(right))
        return left.toDouble() < right.toDouble();
    return left.toString() < right.toString();
}
} // namespace

SortedKeyValueItemList::SortedKeyValueItemList(QObject *parent)
    : SortedObjectListModel(parent)
    , m_sortType(ST_Name)
{
    connect(this, &SortedKeyValueItemList::sortTypeChanged, this, &SortedKeyValueItemList::resort);
}

KeyValueItem *SortedKeyValueItemList::get(int idx) const
{
    return qobject_cast<KeyValueItem *>(objectAt(idx));
}

bool SortedKeyValueItemList::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (searchPattern().isEmpty())
        return true;
    const KeyValueItem *item = sourceItem(sourceRow);
    return item
        && (containsIgnoringCase(item->label(), searchPattern())
            || containsIgnoringCase(item->value().toString(), searchPattern()));
}

bool SortedKeyValueItemList::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const KeyValueItem *a = sourceItem(left.row());
    const KeyValueItem *b = sourceItem(right.row());
    // Without both items neither row counts as smaller, so the pair is treated as equal.
    if (!a || !b)
        return false;
    switch (sortType()) {
    case ST_Value:
        return valueLessThan(a->value(), b->value());
    case ST_Order:
        return a->insertionOrder() < b->insertionOrder();
    // The name order sits after the switch, so a value outside the enum ends there too.
    case ST_Name:
        break;
    }
    return nameLessThan(a->label(), b->label());
}

KeyValueItem *SortedKeyValueItemList::sourceItem(int sourceRow) const
{
    return qobject_cast<KeyValueItem *>(sourceObject(sourceRow));
}
