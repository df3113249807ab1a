/*
 * Keeps m_keys, which holds the order, in step with m_columns, which holds the columns, so that
 * values() lists them as inserted.
 */
#include "storage/dbcolumn.h"

void DbColumnMap::insert(const QString& key, const DbColumn& column)
{
    // Inserting a known key again moves it to the end.
    m_keys.removeOne(key);
    m_keys.append(key);
    m_columns.insert(key, column);
}

// An unknown key gets a default column, so even a lookup can lengthen values().
DbColumn& DbColumnMap::operator[](const QString& key)
{
    if (!m_columns.contains(key))
        insert(key, DbColumn());
    return m_columns[key];
}

QList<DbColumn> DbColumnMap::values() const
{
    QList<DbColumn> result;
    result.reserve(m_keys.size());
    for (const QString& key : m_keys)
        result.append(m_columns.value(key));
    return result;
}

void DbColumnMap::remove(const QString& key)
{
    m_keys.removeOne(key);
    m_columns.remove(key);
}
