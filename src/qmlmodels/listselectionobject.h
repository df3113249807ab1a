#pragma once

#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/propertyhelpers.h"
#include "qmlmodels/sortedkeyvalueitemlist.h"

#include <QWidget>

// A choice among rows: a single choice answers finishedSingle(row or null),
// a multiple choice finished(canceled) with the chosen rows checked.
class ListSelectionObject : public QObject
{
    Q_OBJECT

public:
    enum SelectionMode { SM_SingleSelection = 0, SM_MultiSelection = 1 };
    Q_ENUM(SelectionMode)

private:
    LV_READONLY_PROPERTY(QString, title)
    LV_READONLY_PROPERTY(QString, message)
    LV_READONLY_PROPERTY(SelectionMode, selectionMode)
    LV_READONLY_PROPERTY(KeyValueItemList *, rows)
    LV_READONLY_PROPERTY(SortedKeyValueItemList *, sortedRows)
    LV_READONLY_PROPERTY(int, selectedIndex)
    LV_READONLY_PROPERTY(QWidget *, customParent)

public:
    ListSelectionObject(const QString &title, SelectionMode selectionMode,
                        QObject *parent = nullptr);

Q_SIGNALS:
    void finished(bool canceled);
    void finishedSingle(KeyValueItem *selectedItem);
};
