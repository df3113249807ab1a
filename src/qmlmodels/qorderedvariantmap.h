#pragma once

#include <QHash>
#include <QMetaType>
#include <QStringList>
#include <QVariant>

// A string-keyed map that remembers the order of its keys. Inserting a key
// that is already present moves it to the end.
template <class V>
class QOrderedMap
{
public:
    void insert(const QString &key, const V &value)
    {
        m_keys.removeOne(key);
        m_keys.append(key);
        m_values.insert(key, value);
    }

    V &operator[](const QString &key)
    {
        if (!m_values.contains(key))
            insert(key, V());
        return m_values[key];
    }

    V value(const QString &key, const V &defaultValue = V()) const
    {
        return m_values.value(key, defaultValue);
    }

    bool contains(const QString &key) const { return m_values.contains(key); }

    void remove(const QString &key)
    {
        m_keys.removeOne(key);
        m_values.remove(key);
    }

    const QStringList &keys() const { return m_keys; }

    QList<V> values() const
    {
        QList<V> result;
        result.reserve(m_keys.count());
        for (const QString &key : m_keys)
            result.append(m_values.value(key));
        return result;
    }

    int count() const { return m_keys.count(); }
    bool isEmpty() const { return m_keys.isEmpty(); }

    // Compared value by value in place: a settings page compares a payload
    // on every rebuild, and lists of the values would be built to be dropped.
    bool operator==(const QOrderedMap &other) const
    {
        if (m_keys != other.m_keys)
            return false;
        for (const QString &key : m_keys) {
            if (!(m_values.value(key) == other.m_values.value(key)))
                return false;
        }
        return true;
    }
    bool operator!=(const QOrderedMap &other) const { return !(*this == other); }

private:
    QStringList m_keys;
    QHash<QString, V> m_values;
};

using QOrderedVariantMap = QOrderedMap<QVariant>;

Q_DECLARE_METATYPE(QOrderedVariantMap)
