#pragma once

#include "qmlmodels/propertyhelpers.h"

#include <QSortFilterProxyModel>

// Shared part of the sorted and filtered views over the object lists: a
// search pattern, a sort direction, and the row-to-object mapping that the
// views' get() builds on. Subclasses add their own sort type, filter and order.
class SortedObjectListModel : public QSortFilterProxyModel
{
    Q_OBJECT
    LV_WRITABLE_PROPERTY(QString, searchPattern)
    LV_WRITABLE_PROPERTY(bool, sortAscending)

public:
    explicit SortedObjectListModel(QObject *parent = nullptr);

    // Locale-aware name order that does not depend on letter case; names
    // equal but for case fall back to the plain locale-aware order.
    static bool nameLessThan(const QString &left, const QString &right);
    static bool containsIgnoringCase(const QString &text, const QString &pattern);

protected Q_SLOTS:
    void resort();

protected:
    // The object of view row idx, marked as owned by C++; null when the view
    // has no such row.
    QObject *objectAt(int idx) const;
    // The item object of a source row.
    QObject *sourceObject(int sourceRow) const;
};
