#pragma once

#include "qmlmodels/objectlistmodelbase.h"

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QVariant>

// A list model over objects of one QObject class T: one role per property
// of T (256 "qtObject" is the item itself, 257 + i property i), rows refreshed
// when an item's NOTIFY signal fires, items without a parent owned by the list.
// An item's row is found through an index of rows, so that a change of one
// item costs the same in a list of ten or of ten thousand.
template <class T>
class ObjectListModel : public ObjectListModelBase
{
public:
    static constexpr int ObjectRole = Qt::UserRole;
    static constexpr int FirstPropertyRole = Qt::UserRole + 1;

    explicit ObjectListModel(QObject *parent = nullptr, const QByteArray &displayRoleName = {},
                             const QByteArray &uidRoleName = {})
        : ObjectListModelBase(parent)
        , m_uidRoleName(uidRoleName)
        , m_displayRoleName(displayRoleName)
        , m_itemMetaObject(T::staticMetaObject)
    {
        // Lets QML take T* from the typed getters of lists and views.
        qRegisterMetaType<T *>();
        static const QMetaMethod changeHandler = ObjectListItemRelay::staticMetaObject.method(
            ObjectListItemRelay::staticMetaObject.indexOfSlot("onItemPropertyChanged()"));
        m_changeHandler = changeHandler;
        buildRoles();
    }

    // Item access for the program's own code.
    T *at(int idx) const { return isRow(idx) ? m_items.at(idx) : nullptr; }
    const QList<T *> &items() const { return m_items; }
    typename QList<T *>::const_iterator begin() const { return m_items.cbegin(); }
    typename QList<T *>::const_iterator end() const { return m_items.cend(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // The rows of a list have no children of their own.
        return parent.isValid() ? 0 : m_items.count();
    }

    QHash<int, QByteArray> roleNames() const override { return m_roles; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        T *item = at(index.row());
        const QByteArray name = roleName(role);
        if (!item || !index.isValid() || name.isEmpty())
            return {};
        if (role == ObjectRole)
            return QVariant::fromValue(static_cast<QObject *>(item));
        return item->property(name.constData());
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        T *item = at(index.row());
        const QByteArray name = roleName(role);
        if (!item || !index.isValid() || role == ObjectRole || name.isEmpty())
            return false;
        return item->setProperty(name.constData(), value);
    }

    int size() const override { return m_count; }
    int count() const override { return m_count; }
    bool isEmpty() const override { return m_items.isEmpty(); }
    bool contains(QObject *item) const override { return indexOf(item) >= 0; }

    int indexOf(QObject *item) const override
    {
        T *typed = qobject_cast<T *>(item);
        return typed ? rowOf(typed) : -1;
    }

    int roleForName(const QByteArray &name) const override
    {
        for (auto it = m_roles.cbegin(); it != m_roles.cend(); ++it) {
            if (it.value() == name)
                return it.key();
        }
        return -1;
    }

    void clear() override
    {
        if (m_items.isEmpty())
            return;
        beginRemoveRows(QModelIndex(), 0, m_items.count() - 1);
        for (T *item : qAsConst(m_items))
            detach(item);
        m_items.clear();
        m_rows.clear();
        m_rowsValid = true;
        endRemoveRows();
        updateCount();
    }

    void append(QObject *item) override { append(qobject_cast<T *>(item)); }

    virtual void append(T *item)
    {
        if (item)
            insertAt(m_items.count(), item);
    }

    void prepend(QObject *item) override
    {
        if (T *typed = qobject_cast<T *>(item))
            insertAt(0, typed);
    }

    void insert(int idx, QObject *item) override
    {
        T *typed = qobject_cast<T *>(item);
        if (!typed)
            return;
        if (idx < 0 || idx > m_items.count()) {
            warnIgnored("insert(" + QByteArray::number(idx) + ")");
            return;
        }
        insertAt(idx, typed);
    }

    // Inserts several items at idx in one notification, in their order.
    void insertItems(int idx, const QList<T *> &items)
    {
        if (items.isEmpty() || idx < 0 || idx > m_items.count())
            return;
        beginInsertRows(QModelIndex(), idx, idx + items.count() - 1);
        // The index of rows is made again when next asked: a list read in
        // one go, such as a camera's card, often needs none before the user
        // looks at it.
        m_rowsValid = false;
        m_rows.clear();
        m_items.reserve(m_items.count() + items.count());
        for (int i = 0; i < items.count(); ++i) {
            m_items.insert(idx + i, items.at(i));
            attach(items.at(i));
        }
        endInsertRows();
        updateCount();
    }

    // A true row move: the item keeps its parent and its connections.
    void move(int idx, int pos) override
    {
        if (idx == pos)
            return;
        if (!isRow(idx) || !isRow(pos)) {
            warnIgnored("move(" + QByteArray::number(idx) + ", " + QByteArray::number(pos) + ")");
            return;
        }
        beginMoveRows(QModelIndex(), idx, idx, QModelIndex(), pos > idx ? pos + 1 : pos);
        m_items.move(idx, pos);
        m_rowsValid = false;
        endMoveRows();
    }

    void remove(QObject *item) override { remove(qobject_cast<T *>(item)); }

    virtual void remove(T *item)
    {
        if (item)
            remove(rowOf(item));
    }

    void remove(int idx) override
    {
        if (!isRow(idx))
            return;
        beginRemoveRows(QModelIndex(), idx, idx);
        noteRemoved(idx);
        T *item = m_items.takeAt(idx);
        detach(item);
        endRemoveRows();
        updateCount();
    }

    // Removes every item that holds for pred, each run of neighbouring rows
    // in one notification, from the last row up. The index of rows is made
    // again once, when next asked: removed one by one, a thousand ended
    // entries made it again for each.
    template <class Pred> void removeWhere(Pred pred)
    {
        bool removed = false;
        for (int last = m_items.count() - 1; last >= 0; --last) {
            if (!pred(m_items.at(last)))
                continue;
            int first = last;
            while (first > 0 && pred(m_items.at(first - 1)))
                --first;
            beginRemoveRows(QModelIndex(), first, last);
            m_rowsValid = false;
            for (int row = first; row <= last; ++row)
                detach(m_items.at(row));
            m_items.erase(m_items.begin() + first, m_items.begin() + last + 1);
            endRemoveRows();
            removed = true;
            last = first;
        }
        if (removed)
            updateCount();
    }

    QObject *get(int idx) const override
    {
        if (!isRow(idx)) {
            warnIgnored("get(" + QByteArray::number(idx) + ")");
            return nullptr;
        }
        return handOverToQml(m_items.at(idx));
    }

    QObject *get(const QString &uid) const override { return handOverToQml(m_uidIndex.value(uid)); }

    QObject *getFirst() const override
    {
        if (m_items.isEmpty()) {
            warnIgnored("getFirst()");
            return nullptr;
        }
        return handOverToQml(m_items.first());
    }

    QObject *getLast() const override
    {
        if (m_items.isEmpty()) {
            warnIgnored("getLast()");
            return nullptr;
        }
        return handOverToQml(m_items.last());
    }

    QVariantList toVarArray() const override
    {
        QVariantList result;
        result.reserve(m_items.count());
        for (T *item : m_items)
            result.append(QVariant::fromValue(item));
        return result;
    }

protected:
    void itemPropertyChanged(QObject *changedItem, int signalIndex) override
    {
        T *item = qobject_cast<T *>(changedItem);
        const int row = item ? rowOf(item) : -1;
        const int role = m_signalRoles.value(signalIndex, -1);
        if (row < 0 || role < 0)
            return;
        QVector<int> roles{role};
        const QByteArray name = m_roles.value(role);
        if (!m_displayRoleName.isEmpty() && name == m_displayRoleName)
            roles.append(Qt::DisplayRole);
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, roles);
        if (!m_uidRoleName.isEmpty() && name == m_uidRoleName)
            indexUid(item);
    }

    QByteArray modelName() const override
    {
        return QByteArrayLiteral("ObjectListModel<") + m_itemMetaObject.className() + '>';
    }

private:
    bool isRow(int idx) const { return idx >= 0 && idx < m_items.count(); }

    QByteArray roleName(int role) const
    {
        return role == Qt::DisplayRole ? m_displayRoleName : m_roles.value(role);
    }

    struct Roles
    {
        QHash<int, QByteArray> names;
        QHash<int, int> bySignal;
    };

    // The roles depend on T alone, and on whether a display role is named,
    // so they are worked out once per class: a form makes thousands of lists
    // of the same kind of rows.
    void buildRoles()
    {
        static const Roles plain = rolesOf(false);
        static const Roles withDisplay = rolesOf(true);
        const Roles &roles = m_displayRoleName.isEmpty() ? plain : withDisplay;
        m_roles = roles.names;
        m_signalRoles = roles.bySignal;
    }

    Roles rolesOf(bool withDisplay) const
    {
        static const QList<QByteArray> refused{"id", "index", "class", "model", "modelData"};
        Roles roles;
        if (withDisplay)
            roles.names.insert(Qt::DisplayRole, QByteArrayLiteral("display"));
        roles.names.insert(ObjectRole, QByteArrayLiteral("qtObject"));
        for (int i = 0; i < m_itemMetaObject.propertyCount(); ++i) {
            const QMetaProperty property = m_itemMetaObject.property(i);
            const QByteArray name = property.name();
            if (refused.contains(name)) {
                qWarning("Can't have \"%s\" as a role name in %s", name.constData(),
                         modelName().constData());
                continue;
            }
            roles.names.insert(FirstPropertyRole + i, name);
            if (property.hasNotifySignal())
                roles.bySignal.insert(property.notifySignalIndex(), FirstPropertyRole + i);
        }
        return roles;
    }

    // The first row holding the item, -1 when it is not listed.
    int rowOf(const QObject *item) const
    {
        if (!m_rowsValid) {
            m_rows.clear();
            m_rows.reserve(m_items.count());
            // Inserted from the end, so an item listed twice keeps its first row.
            for (int row = m_items.count() - 1; row >= 0; --row)
                m_rows.insert(static_cast<const QObject *>(m_items.at(row)), row);
            m_rowsValid = true;
        }
        return m_rows.value(item, -1);
    }

    // Appending keeps the index; anything else has it rebuilt when next asked.
    void noteInserted(int idx, T *item)
    {
        if (!m_rowsValid)
            return;
        if (idx == m_items.count() && !m_rows.contains(item))
            m_rows.insert(item, idx);
        else if (idx != m_items.count())
            m_rowsValid = false;
    }

    void noteRemoved(int idx)
    {
        if (!m_rowsValid)
            return;
        const QObject *item = m_items.at(idx);
        if (idx == m_items.count() - 1 && m_rows.value(item, -1) == idx)
            m_rows.remove(item);
        else
            m_rowsValid = false;
    }

    void insertAt(int idx, T *item)
    {
        beginInsertRows(QModelIndex(), idx, idx);
        noteInserted(idx, item);
        m_items.insert(idx, item);
        attach(item);
        endInsertRows();
        updateCount();
    }

    void attach(T *item)
    {
        if (!item->parent())
            item->setParent(this);
        watchItem(item);
        if (!m_uidRoleName.isEmpty())
            indexUid(item);
    }

    void detach(T *item)
    {
        disconnect(item, nullptr, this, nullptr);
        disconnect(this, nullptr, item, nullptr);
        unwatchItem(item);
        if (!m_uidRoleName.isEmpty())
            forgetUid(item);
        if (item->parent() == this)
            item->deleteLater();
    }

protected:
    // How the list hears of an item's changes and of its end, from listing
    // to removal. Here through a relay connected to every NOTIFY signal of
    // the item and through its destroyed(). A list whose item class reports
    // to its lists itself (with itemPropertyChanged and removeDestroyed)
    // overrides both and spares one connection per property and item, which
    // made most of the cost of filling a long list. Called once per listing;
    // an item listed twice is watched already.
    virtual void watchItem(T *item)
    {
        // An item owned elsewhere may be deleted while listed; its row goes
        // with it instead of leaving a dangling pointer behind.
        connect(item, &QObject::destroyed, this, &ObjectListModel::removeDestroyed,
                Qt::UniqueConnection);
        if (!m_relays.contains(item)) {
            auto *relay = new ObjectListItemRelay(this, item);
            m_relays.insert(item, relay);
            const QMetaObject *itemMeta = item->metaObject();
            for (auto it = m_signalRoles.cbegin(); it != m_signalRoles.cend(); ++it)
                connect(item, itemMeta->method(it.key()), relay, m_changeHandler);
        }
    }

    virtual void unwatchItem(T *item)
    {
        // Later: the relay may be the one delivering the change that removes its item.
        if (ObjectListItemRelay *relay = m_relays.take(item)) {
            disconnect(item, nullptr, relay, nullptr);
            relay->deleteLater();
        }
    }

    // The object is being destroyed: it is compared by address only.
    void removeDestroyed(QObject *object)
    {
        for (int row = rowOf(object); row >= 0; row = rowOf(object)) {
            beginRemoveRows(QModelIndex(), row, row);
            noteRemoved(row);
            forgetUid(m_items.takeAt(row));
            delete m_relays.take(object);
            endRemoveRows();
        }
        updateCount();
    }

private:

    void indexUid(T *item)
    {
        forgetUid(item);
        const QString uid = item->property(m_uidRoleName.constData()).toString();
        if (!uid.isEmpty()) {
            m_uidIndex.insert(uid, item);
            m_uidOfItem.insert(item, uid);
        }
    }

    void forgetUid(T *item)
    {
        const auto known = m_uidOfItem.find(item);
        if (known == m_uidOfItem.end())
            return;
        // Another item may have taken the uid since.
        if (m_uidIndex.value(*known) == item)
            m_uidIndex.remove(*known);
        m_uidOfItem.erase(known);
    }

    void updateCount()
    {
        if (m_count == m_items.count())
            return;
        m_count = m_items.count();
        emit countChanged();
    }

    int m_count = 0;
    QByteArray m_uidRoleName;
    QByteArray m_displayRoleName;
    QMetaObject m_itemMetaObject;
    QMetaMethod m_changeHandler;
    QHash<const QObject *, ObjectListItemRelay *> m_relays;
    QHash<int, QByteArray> m_roles;
    QHash<int, int> m_signalRoles;
    QList<T *> m_items;
    mutable QHash<const QObject *, int> m_rows;
    mutable bool m_rowsValid = true;
    QHash<QString, T *> m_uidIndex;
    QHash<const T *, QString> m_uidOfItem;
};
