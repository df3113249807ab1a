#pragma once

#include "external/sqlite/VsqlDatabase.h"

#include <sqlite3.h>

#include <map>
#include <string>

namespace Vsql {

// Runs one prepared statement at a time on a connection it does not own.
// The same object serves many statements one after the other: prepare,
// bind, step, finalize, then prepare the next one.
class SQLiteStatement
{
public:
    explicit SQLiteStatement(SQLiteDatabase* database);
    virtual ~SQLiteStatement();

    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    void Prepare(const char* sql);
    bool Execute();
    bool FetchRow();
    void Finalize();
    // Makes the held statement ready to be bound and stepped again, its
    // parameters unbound; for the same statement over many rows.
    void Reset();
    void ExecuteAndFinalize();
    void ExecuteSql(const char* sql);

    std::string GetColumnString(int column);
    std::string GetColumnString(const std::string& columnName);
    sqlite3_int64 GetColumnInt64(int column);
    const void* GetColumnBlob(int column);
    int GetColumnBytes(int column);
    int GetAssignedColumnNumber(const std::string& columnName);

    void BindInt(int index, int value);
    void BindInt64(int index, sqlite3_int64 value);
    void BindDouble(int index, double value);
    void BindString(int index, const std::string& value);
    void BindBlob(int index, const void* data, int size);

private:
    void requireStatement() const;
    void requireColumn(int column, const char* operation) const;
    void assignColumnNames();
    void checkBind(int result) const;
    [[noreturn]] void throwConnectionError(uint32_t line, int result) const;

    sqlite3_stmt* m_statement = nullptr;
    SQLiteDatabase* m_database = nullptr;
    std::map<std::string, int> m_columnNames;
    bool m_columnNamesAssigned = false;
};

} // namespace Vsql
