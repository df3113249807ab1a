#pragma once

#include "qmlmodels/objectlistmodel.h"

#include <QVarLengthArray>

template <class T>
class ReportedObjectListModel;

// The lists that hold an item whose class tells them of its changes itself
// (its properties made with LV_LISTED_READONLY_PROPERTY and its kin), kept in
// the item as its member m_listedIn. A list then needs no relay object and no
// connection per property and item, which made most of the time a long form
// took to fill.
template <class T>
class ListedIn
{
public:
    bool any() const { return !m_lists.isEmpty(); }

    void add(ReportedObjectListModel<T> *list)
    {
        if (!m_lists.contains(list))
            m_lists.append(list);
    }

    void remove(ReportedObjectListModel<T> *list)
    {
        const int at = m_lists.indexOf(list);
        if (at >= 0)
            m_lists.remove(at);
    }

    // A list told of a change may drop the item, or another list may go.
    void changed(T *item, int signalIndex)
    {
        const QVarLengthArray<ReportedObjectListModel<T> *, 1> lists = m_lists;
        for (ReportedObjectListModel<T> *list : lists) {
            if (m_lists.contains(list))
                list->listedItemChanged(item, signalIndex);
        }
    }

    // From the item's destructor: a list may hold the item in more than one
    // row; each list takes itself off once all of them are gone.
    void ended(T *item)
    {
        while (!m_lists.isEmpty())
            m_lists.last()->listedItemDestroyed(item);
    }

private:
    QVarLengthArray<ReportedObjectListModel<T> *, 1> m_lists;
};

// An object list of such items.
template <class T>
class ReportedObjectListModel : public ObjectListModel<T>
{
public:
    using ObjectListModel<T>::ObjectListModel;

    // Items that outlive the list (owned elsewhere, or its children, deleted
    // after it) must not report to it any more.
    ~ReportedObjectListModel() override
    {
        for (T *item : this->items())
            item->m_listedIn.remove(this);
    }

    void listedItemChanged(T *item, int signalIndex) { this->itemPropertyChanged(item, signalIndex); }

    void listedItemDestroyed(T *item)
    {
        item->m_listedIn.remove(this);
        this->removeDestroyed(item);
    }

protected:
    void watchItem(T *item) override { item->m_listedIn.add(this); }
    void unwatchItem(T *item) override { item->m_listedIn.remove(this); }
};
