/*
 * Builds SQL text from column descriptions and runs it through one shared statement. Commands that
 * change tables or rows go through runWithBindings(), while tableExists() and ensureColumns()
 * fetch result rows themselves. Because the statement is shared, one query must be finalized
 * before the next is prepared. SQLite exceptions caught here end in handleException(), which keeps
 * the error for lastError(). Values are bound as parameters, but table and column names enter the
 * text unquoted and must be valid SQL names as they stand.
 */
#include "storage/abstractdatabasemanager.h"

#include "external/sqlite/VsqlStatement.h"

#include <QDebug>
#include <QSet>

namespace {

const char* typeWord(int type)
{
    switch (type) {
    case DCT_Text: return "TEXT";
    case DCT_Int:
    case DCT_Int64: return "INTEGER";
    case DCT_Blob: return "BLOB";
    case DCT_Numeric: return "NUMERIC";
    // SQLite allows a column without a declared type, so the definition stays valid.
    default: return "";
    }
}

QString typeText(const DbColumn& column)
{
    QString text = QString::fromLatin1(typeWord(column.type));
    if (column.primaryKey) {
        // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY, so keys of other types go
        // without it.
        const bool integer = column.type == DCT_Int || column.type == DCT_Int64;
        text += integer ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" PRIMARY KEY");
    }
    return text;
}

QString joinedConditions(const QStringList& whereColumns)
{
    // Columns a and b give "a=? AND b=?". An empty list gives an empty text, so a caller that
    // allows it must leave out the word WHERE.
    QStringList conditions;
    for (const QString& column : whereColumns)
        conditions.append(column + QStringLiteral("=?"));
    return conditions.join(QStringLiteral(" AND "));
}

QString sortKeys(const QList<DbColumn>& columns)
{
    QStringList keys;
    // A sortOrder of 1 means descending; any other value keeps SQLite's ascending default.
    for (const DbColumn& column : columns)
        keys.append(column.sortOrder == 1 ? column.name + QStringLiteral(" DESC ") : column.name);
    return keys.join(QStringLiteral(", "));
}

} // namespace

AbstractDatabaseManager::AbstractDatabaseManager(Vsql::SQLiteDatabase* database, Vsql::SQLiteStatement* statement,
                                                 QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_statement(statement)
{
}

void AbstractDatabaseManager::handleException(const Vsql::SQLiteException& exception, const char* file, int line)
{
    // The shared statement is released first, so that a query that failed halfway does not stay
    // open.
    if (m_statement)
        m_statement->Finalize();
    // runWithBindings() does not clear these on success, so they describe the latest failure and
    // not the latest call.
    m_lastError = QString::fromStdString(exception.GetDescription());
    m_lastErrorCode = exception.GetResultCode();
    qWarning() << "Exception Occured: " << QString::fromStdString(exception.GetText());
    qWarning() << "SQLite result code: " << exception.GetResultCode();
    qWarning() << file << "," << line;
}

// False also stands for a failed query or an absent statement, not only for a table that does not
// exist.
bool AbstractDatabaseManager::tableExists(const QString& table)
{
    if (!m_statement)
        return false;
    try {
        m_statement->Prepare("SELECT name FROM sqlite_master WHERE type='table' AND name=?;");
        m_statement->BindString(1, table.toStdString());
        const bool found = m_statement->FetchRow();
        m_statement->Finalize();
        return found;
    } catch (const Vsql::SQLiteException& exception) {
        handleException(exception, __FILE__, __LINE__);
    }
    return false;
}

void AbstractDatabaseManager::createTable(const QString& table, const QList<DbColumn>& columns)
{
    // A 64-bit primary key id and a text column name in table t give "CREATE TABLE t (id INTEGER
    // PRIMARY KEY AUTOINCREMENT, name TEXT)".
    QStringList definitions;
    for (const DbColumn& column : columns)
        definitions.append(column.name + QLatin1Char(' ') + typeText(column));
    runWithBindings(QStringLiteral("CREATE TABLE %1 (").arg(table) + definitions.join(QStringLiteral(", "))
                        + QLatin1Char(')'),
                    {});
}

void AbstractDatabaseManager::createIndex(const QString& table, const QList<DbColumn>& columns,
                                          const QString& indexName, bool unique)
{
    const QString head = unique ? QStringLiteral("CREATE UNIQUE INDEX %1 ON %2(") : QStringLiteral("CREATE INDEX %1 ON %2(");
    runWithBindings(head.arg(indexName, table) + sortKeys(columns) + QLatin1Char(')'), {});
}

void AbstractDatabaseManager::addColumn(const QString& table, const DbColumn& column)
{
    // SQLite cannot add a primary key column to an existing table, so the column must not be
    // marked as one.
    runWithBindings(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column.name, typeText(column)), {});
}

void AbstractDatabaseManager::ensureColumns(const QString& table, const QList<DbColumn>& columns)
{
    if (!m_statement)
        return;
    QSet<QString> present;
    try {
        m_statement->Prepare(QStringLiteral("PRAGMA table_info(%1);").arg(table).toUtf8().constData());
        while (m_statement->FetchRow())
            present.insert(QString::fromStdString(m_statement->GetColumnString(std::string("name"))));
        // The statement must be free before the loop below, because addColumn() prepares its own
        // command on it.
        m_statement->Finalize();
    } catch (const Vsql::SQLiteException& exception) {
        handleException(exception, __FILE__, __LINE__);
        // Without a full list of the present columns, existing ones would look missing, so nothing
        // is added.
        return;
    }
    for (const DbColumn& column : columns) {
        // This comparison heeds letter case and SQLite's column names do not, so a name must be
        // spelled as it is in the table.
        if (present.contains(column.name))
            continue;
        qDebug() << "Missing key: " << column.name << " in table " << table;
        addColumn(table, column);
    }
}

qint64 AbstractDatabaseManager::insertRow(const QString& table, const QList<DbColumn>& values)
{
    if (!runWithBindings(insertQuery(table, columnNames(values)), values))
        return -1;
    // SQLite keeps this id per connection, so it must be read before another insert runs on the
    // same database.
    return sqlite3_last_insert_rowid(m_database->GetHandle());
}

bool AbstractDatabaseManager::updateRows(const QString& table, const QList<DbColumn>& values,
                                         const QList<DbColumn>& where)
{
    // The order of the joined list follows the text, where the placeholders of SET precede those
    // of WHERE: two values and one condition bind as 1, 2 and 3.
    return runWithBindings(updateQuery(table, columnNames(values), columnNames(where)), values + where);
}

bool AbstractDatabaseManager::deleteRows(const QString& table, const QList<DbColumn>& where)
{
    // An empty condition list leaves nothing after WHERE; SQLite rejects that, so the call returns
    // false and deletes no row.
    return runWithBindings(QStringLiteral("DELETE FROM %1 WHERE ").arg(table) + joinedConditions(columnNames(where)), where);
}

void AbstractDatabaseManager::executeWithBindings(const QString& sql, const QList<DbColumn>& values)
{
    // The result is dropped here, so a caller learns of a failure only through the recorded error.
    runWithBindings(sql, values);
}

bool AbstractDatabaseManager::runWithBindings(const QString& sql, const QList<DbColumn>& values)
{
    if (!m_statement)
        return false;
    try {
        m_statement->Prepare(sql.toUtf8().constData());
        bindValues(values);
        m_statement->ExecuteAndFinalize();
        return true;
    } catch (const Vsql::SQLiteException& exception) {
        handleException(exception, __FILE__, __LINE__);
    }
    return false;
}

void AbstractDatabaseManager::bindValues(const QList<DbColumn>& values)
{
    // SQLite counts its parameters from 1, not from 0.
    int index = 1;
    for (const DbColumn& column : values) {
        switch (column.type) {
        case DCT_Text:
            m_statement->BindString(index, column.value.toString().toStdString());
            break;
        case DCT_Int:
            m_statement->BindInt(index, column.value.toInt());
            break;
        case DCT_Int64:
            m_statement->BindInt64(index, column.value.toLongLong());
            break;
        case DCT_Blob: {
            const QByteArray bytes = column.value.toByteArray();
            m_statement->BindBlob(index, bytes.constData(), bytes.size());
            break;
        }
        case DCT_Numeric:
            m_statement->BindDouble(index, column.value.toDouble());
            break;
        default:
            break;
        }
        // The index moves on even for a type that binds nothing, so later values still meet their
        // own placeholders. SQLite reads an unbound parameter as NULL.
        ++index;
    }
}

void AbstractDatabaseManager::addColumnDefinition(DbColumnMap& columns, const QString& name, DbColumnType type,
                                                  bool primaryKey)
{
    DbColumn column;
    column.name = name;
    column.type = type;
    column.primaryKey = primaryKey;
    columns.insert(name, column);
}

QString AbstractDatabaseManager::selectRows(const QString& table, const QStringList& columns,
                                            const QStringList& whereColumns, const QList<DbColumn>& orderBy,
                                            int limit)
{
    // Only the text is built here; whoever runs it must bind one value for each of whereColumns,
    // in the same order.
    QString text = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
        + QStringLiteral(" FROM %1 ").arg(table);
    if (!whereColumns.isEmpty())
        text += QStringLiteral(" WHERE ") + joinedConditions(whereColumns);
    if (!orderBy.isEmpty())
        text += QStringLiteral(" ORDER BY ") + sortKeys(orderBy);
    // A limit of 0 or less means no limit.
    if (limit >= 1)
        text += QStringLiteral(" LIMIT %1").arg(limit);
    return text;
}

QString AbstractDatabaseManager::updateQuery(const QString& table, const QStringList& columns,
                                             const QStringList& whereColumns)
{
    QStringList assignments;
    for (const QString& column : columns)
        assignments.append(column + QStringLiteral("=?"));
    QString text = QStringLiteral("UPDATE %1 SET ").arg(table) + assignments.join(QStringLiteral(", "));
    // Without conditions the update applies to all rows of the table.
    if (!whereColumns.isEmpty())
        text += QStringLiteral(" WHERE ") + joinedConditions(whereColumns);
    return text;
}

QString AbstractDatabaseManager::insertQuery(const QString& table, const QStringList& columns)
{
    // One placeholder per column keeps both lists the same length: columns a and b give "INSERT
    // INTO t (a, b) VALUES(?,?)".
    QStringList placeholders;
    for (int i = 0; i < columns.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (").arg(table) + columns.join(QStringLiteral(", ")) + QStringLiteral(")")
        + QStringLiteral(" VALUES(") + placeholders.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString AbstractDatabaseManager::lastError() const
{
    return m_lastError;
}

QStringList AbstractDatabaseManager::columnNames(const QList<DbColumn>& columns)
{
    // The order of the list is kept, because bindValues() later matches values to placeholders by
    // position alone.
    QStringList names;
    for (const DbColumn& column : columns)
        names.append(column.name);
    return names;
}
