/*
 * Wraps SQLite's C calls for one statement and turns their failures into SQLiteException.
 * Prepare() stores the handle in m_statement, which binding, stepping and column reading then
 * share until Finalize() drops it. Parameters are bound before the first step, and columns are
 * read after Execute() or FetchRow() has returned true. SQLite numbers parameters from 1 but
 * columns from 0. A lookup by column name builds a map on first use, and the next Prepare() marks
 * that map as outdated.
 */
#include "external/sqlite/VsqlStatement.h"

#include <sqlite3.h>

namespace Vsql {

SQLiteStatement::SQLiteStatement(SQLiteDatabase* database)
    : m_database(database)
{
}

SQLiteStatement::~SQLiteStatement()
{
    Finalize();
}

// SQLite records most failures on the connection; a call refused before it
// reached the connection (no statement held) only has its own result.
void SQLiteStatement::throwConnectionError(uint32_t line, int result) const
{
    sqlite3* handle = m_database ? m_database->GetHandle() : nullptr;
    const int code = handle ? sqlite3_errcode(handle) : SQLITE_OK;
    if (code == SQLITE_OK)
        throw SQLiteException(__FILE__, line, sqlite3_errstr(result), result);
    throw SQLiteException(__FILE__, line, sqlite3_errmsg(handle), code);
}

void SQLiteStatement::Prepare(const char* sql)
{
    // Cleared before anything below can throw, so the names of the previous statement are not
    // taken for those of the new one.
    m_columnNamesAssigned = false;
    // The prepare call overwrites m_statement, so a statement still held would leak.
    Finalize();
    if (!m_database)
        throw SQLiteException(__FILE__, __LINE__, "database pointer invalid", -1);
    // The length -1 reads sql up to its terminating zero. With no tail pointer passed, only the
    // first statement of the text is compiled and the rest is ignored.
    const int result = sqlite3_prepare_v2(m_database->GetHandle(), sql, -1, &m_statement, nullptr);
    if (result != SQLITE_OK)
        throwConnectionError(__LINE__, result);
    // SQLite reports success with a null statement when the text is empty or holds only a comment;
    // here that counts as a failure.
    if (!m_statement)
        throw SQLiteException(__FILE__, __LINE__, "Prepare() SQL statement failed", -1);
}

bool SQLiteStatement::Execute()
{
    // This is already the first step: after true the first row is ready to read, and a following
    // FetchRow() moves on to the second.
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throwConnectionError(__LINE__, result);
}

// Any outcome but a row or the end is an error: a corrupt page or an I/O
// failure in the middle of a result must never look like the last row.
bool SQLiteStatement::FetchRow()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // The connection has extended result codes switched on, so only the low byte names the basic
    // error: SQLITE_BUSY_SNAPSHOT is 517, or 0x205, and masks to 5, SQLITE_BUSY.
    if ((result & 0xff) == SQLITE_BUSY)
        throw SQLiteException(__FILE__, __LINE__, "FetchRow() SQLITE_BUSY", result);
    if ((result & 0xff) == SQLITE_MISUSE)
        throw SQLiteException(__FILE__, __LINE__, "FetchRow() SQLITE_MISUSE", result);
    throwConnectionError(__LINE__, result);
}

void SQLiteStatement::Finalize()
{
    if (!m_statement)
        return;
    // The result is ignored because it only repeats a failure of the last step. Setting the
    // pointer to null lets the destructor and Prepare() call this again without harm.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

void SQLiteStatement::Reset()
{
    requireStatement();
    // A failed last step is reported by the step itself, and reset returns
    // its code again: only the clearing counts here.
    sqlite3_reset(m_statement);
    // sqlite3_reset() keeps the bound values, so they are cleared separately; a parameter not
    // bound again reads as NULL.
    sqlite3_clear_bindings(m_statement);
}

void SQLiteStatement::ExecuteAndFinalize()
{
    // A row is discarded unread. When this throws, the statement stays held until the next
    // Prepare(), Finalize() or the destructor.
    Execute();
    Finalize();
}

void SQLiteStatement::ExecuteSql(const char* sql)
{
    Prepare(sql);
    Execute();
    Finalize();
}

void SQLiteStatement::requireStatement() const
{
    if (!m_statement)
        throw SQLiteException(__FILE__, __LINE__, "empty statement pointer", -1);
}

void SQLiteStatement::requireColumn(int column, const char* operation) const
{
    requireStatement();
    // SQLite leaves a read outside the range undefined. With 3 columns, 0 to 2 pass; a statement
    // that returns no data has 0 columns, so every number is refused.
    if (column < 0 || column >= sqlite3_column_count(m_statement))
        throw SQLiteException(__FILE__, __LINE__, std::string(operation) + " column number does not exists", -1);
}

static std::string columnText(sqlite3_stmt* statement, int column)
{
    // SQLite gives a null pointer for an SQL NULL, so NULL and an empty text both come back as an
    // empty string.
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string SQLiteStatement::GetColumnString(int column)
{
    requireColumn(column, "GetColumnString()");
    return columnText(m_statement, column);
}

std::string SQLiteStatement::GetColumnString(const std::string& columnName)
{
    requireStatement();
    if (!m_columnNamesAssigned)
        assignColumnNames();
    return columnText(m_statement, GetAssignedColumnNumber(columnName));
}

sqlite3_int64 SQLiteStatement::GetColumnInt64(int column)
{
    requireColumn(column, "GetColumnInt64()");
    return sqlite3_column_int64(m_statement, column);
}

const void* SQLiteStatement::GetColumnBlob(int column)
{
    requireColumn(column, "GetColumnBlob()");
    // The memory belongs to SQLite and lasts until the next step, reset or finalize, so callers
    // copy what they keep. A blob of zero length yields null.
    return sqlite3_column_blob(m_statement, column);
}

int SQLiteStatement::GetColumnBytes(int column)
{
    requireColumn(column, "GetColumnBytes()");
    return sqlite3_column_bytes(m_statement, column);
}

void SQLiteStatement::assignColumnNames()
{
    m_columnNames.clear();
    const int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(m_statement, i);
        // For duplicate names the last column wins: with columns id, name, id, "id" maps to 2.
        m_columnNames[name ? name : ""] = i;
    }
    m_columnNamesAssigned = true;
}

// Names must match exactly, including upper and lower case.
int SQLiteStatement::GetAssignedColumnNumber(const std::string& columnName)
{
    const auto found = m_columnNames.find(columnName);
    if (found == m_columnNames.end())
        throw SQLiteException(__FILE__, __LINE__,
                              "GetAssignedColumnNumber() column name '" + columnName + "' does not exists", -1);
    return found->second;
}

// A bind fails for an index outside the statement's parameters, and also on a statement that was
// stepped but not reset.
void SQLiteStatement::checkBind(int result) const
{
    if (result != SQLITE_OK)
        throwConnectionError(__LINE__, result);
}

void SQLiteStatement::BindInt(int index, int value)
{
    checkBind(sqlite3_bind_int(m_statement, index, value));
}

void SQLiteStatement::BindInt64(int index, sqlite3_int64 value)
{
    checkBind(sqlite3_bind_int64(m_statement, index, value));
}

void SQLiteStatement::BindDouble(int index, double value)
{
    checkBind(sqlite3_bind_double(m_statement, index, value));
}

void SQLiteStatement::BindString(int index, const std::string& value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's string may be a
    // temporary.
    checkBind(sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()),
                                SQLITE_TRANSIENT));
}

void SQLiteStatement::BindBlob(int index, const void* data, int size)
{
    // Null data binds SQL NULL, whatever the size.
    checkBind(sqlite3_bind_blob(m_statement, index, data, size, SQLITE_TRANSIENT));
}

} // namespace Vsql
