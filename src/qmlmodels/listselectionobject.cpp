/*
 * Builds a choice request whose sorted view sits on top of its rows and follows them when the list
 * is replaced.
 */
#include "qmlmodels/listselectionobject.h"

ListSelectionObject::ListSelectionObject(const QString &title, SelectionMode selectionMode,
                                         QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_selectionMode(selectionMode)
    , m_rows(new KeyValueItemList(this))
    , m_sortedRows(new SortedKeyValueItemList(this))
    , m_selectedIndex(-1)
{
    // The first list was set in the initialiser, without rowsChanged, so it is attached by hand.
    m_sortedRows->setSourceModel(m_rows);
    connect(this, &ListSelectionObject::rowsChanged, this, [this](KeyValueItemList *rows) {
        if (m_sortedRows)
            m_sortedRows->setSourceModel(rows);
    });
}
