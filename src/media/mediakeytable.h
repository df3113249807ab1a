#pragma once

#include <QVector>

#include <utility>

class AbstractFileDirMediaItem;

// The media manager's items by their key in one open-addressed array: a card
// of thousands of files costs no heap block per item, as the nodes of a
// QHash would. A key names at most one item; items are never null.
class MediaKeyTable
{
public:
    using Item = AbstractFileDirMediaItem;

    int size() const { return m_count; }

    Item *value(uint key) const
    {
        if (m_count == 0)
            return nullptr;
        for (int at = home(key);; at = next(at)) {
            const Slot &slot = m_slots.at(at);
            if (!slot.item || slot.key == key)
                return slot.item;
        }
    }

    // Returns the item the key named before, null when it was new.
    Item *insert(uint key, Item *item)
    {
        reserve(m_count + 1);
        int at = home(key);
        for (; m_slots.at(at).item; at = next(at)) {
            if (m_slots.at(at).key == key) {
                Item *previous = m_slots.at(at).item;
                m_slots[at].item = item;
                return previous;
            }
        }
        m_slots[at] = Slot{key, item};
        ++m_count;
        return nullptr;
    }

    // Removes the key when it names only (or any item when only is null)
    // and returns the removed item.
    Item *remove(uint key, const Item *only = nullptr)
    {
        if (m_count == 0)
            return nullptr;
        int at = home(key);
        while (m_slots.at(at).item && m_slots.at(at).key != key)
            at = next(at);
        Item *removed = m_slots.at(at).item;
        if (!removed || (only && removed != only))
            return nullptr;
        // Entries further along the run move up into the hole unless that
        // would put them before their own home slot.
        int hole = at;
        for (int scan = next(hole); m_slots.at(scan).item; scan = next(scan)) {
            const int wanted = home(m_slots.at(scan).key);
            if (((scan - wanted) & mask()) >= ((scan - hole) & mask())) {
                m_slots[hole] = m_slots.at(scan);
                hole = scan;
            }
        }
        m_slots[hole] = Slot{};
        --m_count;
        return removed;
    }

    void clear()
    {
        m_slots.clear();
        m_count = 0;
    }

    // Room for count items without growing.
    void reserve(int count)
    {
        if (count * 2 <= m_slots.size())
            return;
        int capacity = 16;
        while (capacity < count * 2)
            capacity *= 2;
        const QVector<Slot> old = std::exchange(m_slots, QVector<Slot>(capacity));
        m_count = 0;
        for (const Slot &slot : old) {
            if (slot.item)
                insert(slot.key, slot.item);
        }
    }

    template <typename Function>
    void forEach(Function function) const
    {
        for (const Slot &slot : m_slots) {
            if (slot.item)
                function(slot.item);
        }
    }

private:
    struct Slot
    {
        uint key = 0;
        Item *item = nullptr;
    };

    int mask() const { return m_slots.size() - 1; }
    int next(int at) const { return (at + 1) & mask(); }
    // The keys are hashes already, but of a few changing characters: mixed
    // again, so that runs of close keys spread over the table.
    int home(uint key) const
    {
        key *= 0x9e3779b1u;
        key ^= key >> 15;
        return int(key & uint(mask()));
    }

    QVector<Slot> m_slots;
    int m_count = 0;
};
