/*
 * Hides invisible fields and those the search pattern doesn't match, and sorts the rest by
 * insertion order or by label, as the sort type says.
 */
#include "qmlmodels/sortedgenericfieldlist.h"

SortedGenericFieldList::SortedGenericFieldList(QObject *parent)
    : SortedObjectListModel(parent)
    , m_sortType(ST_Order)
{
    // lessThan() reads the sort type, so rows already sorted must be sorted again when it changes.
    connect(this, &SortedGenericFieldList::sortTypeChanged, this, &SortedGenericFieldList::resort);
}

GenericField *SortedGenericFieldList::get(int idx) const
{
    return qobject_cast<GenericField *>(objectAt(idx));
}

bool SortedGenericFieldList::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const GenericField *field = sourceField(sourceRow);
    // Tested before the pattern, so a search never brings up an invisible field.
    if (field && !field->visible())
        return false;
    const QString pattern = searchPattern();
    if (pattern.isEmpty())
        return true;
    if (!field)
        return false;
    return containsIgnoringCase(field->label(), pattern) || field->matchesSearchPattern(pattern)
        || containsIgnoringCase(field->section(), pattern);
}

bool SortedGenericFieldList::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const GenericField *a = sourceField(left.row());
    const GenericField *b = sourceField(right.row());
    // False in both directions, so such a pair counts as equal.
    if (!a || !b)
        return false;
    if (sortType() == ST_Order)
        return a->insertionOrder() < b->insertionOrder();
    return nameLessThan(a->label(), b->label());
}

GenericField *SortedGenericFieldList::sourceField(int sourceRow) const
{
    return qobject_cast<GenericField *>(sourceObject(sourceRow));
}
