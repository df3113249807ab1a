#pragma once

#include "storage/dbcolumn.h"

#include <QObject>

namespace Vsql {
class SQLiteDatabase;
class SQLiteStatement;
class SQLiteException;
}

// Base of the table handlers: writes the schema and row statements, runs
// them on the statement object it was given, and logs every database
// failure itself, so none reaches its callers. Table, index and column names
// are the program's own; every value is bound as a parameter.
class AbstractDatabaseManager : public QObject
{
    Q_OBJECT

public:
    AbstractDatabaseManager(Vsql::SQLiteDatabase* database, Vsql::SQLiteStatement* statement,
                            QObject* parent = nullptr);

    bool tableExists(const QString& table);
    void createTable(const QString& table, const QList<DbColumn>& columns);
    void createIndex(const QString& table, const QList<DbColumn>& columns, const QString& indexName, bool unique);
    void addColumn(const QString& table, const DbColumn& column);
    void ensureColumns(const QString& table, const QList<DbColumn>& columns);
    // The row id of the new row, or -1 when the insert failed.
    qint64 insertRow(const QString& table, const QList<DbColumn>& values);
    // Both true when the statement ran.
    bool updateRows(const QString& table, const QList<DbColumn>& values, const QList<DbColumn>& where);
    bool deleteRows(const QString& table, const QList<DbColumn>& where);
    void executeWithBindings(const QString& sql, const QList<DbColumn>& values);
    void addColumnDefinition(DbColumnMap& columns, const QString& name, DbColumnType type, bool primaryKey);

    static QString selectRows(const QString& table, const QStringList& columns, const QStringList& whereColumns,
                              const QList<DbColumn>& orderBy, int limit);
    static QString updateQuery(const QString& table, const QStringList& columns, const QStringList& whereColumns);
    static QString insertQuery(const QString& table, const QStringList& columns);
    static QStringList columnNames(const QList<DbColumn>& columns);

    // SQLite's description and result code of the last failure caught here.
    QString lastError() const;
    int lastErrorCode() const { return m_lastErrorCode; }

protected:
    // Binds values at parameters 1, 2, ... with the bind call of each type.
    void bindValues(const QList<DbColumn>& values);
    // Finalizes the statement and writes the three warnings of a failure.
    void handleException(const Vsql::SQLiteException& exception, const char* file, int line);
    bool runWithBindings(const QString& sql, const QList<DbColumn>& values);

    Vsql::SQLiteDatabase* m_database = nullptr;
    Vsql::SQLiteStatement* m_statement = nullptr;
    QString m_lastError;
    int m_lastErrorCode = 0;
};
