#include "external/sqlite/VsqlDatabase.h"

#include <sqlite3.h>

static_assert(SQLITE_VERSION_NUMBER >= 3031000, "SQLite 3.31 or later is needed to distrust a file's schema");

namespace Vsql {

SQLiteException::SQLiteException(const char* fileName, uint32_t lineNumber, const char* description,
                                 int32_t resultCode)
    : SQLiteException(fileName, lineNumber, std::string(description ? description : ""), resultCode)
{
}

SQLiteException::SQLiteException(const char* fileName, uint32_t lineNumber, const std::string& description,
                                 int32_t resultCode)
    : m_description(description)
    , m_fileName(fileName ? fileName : "")
    , m_lineNumber(lineNumber)
    , m_resultCode(resultCode)
{
}

std::string SQLiteException::GetText() const
{
    return "file: " + m_fileName + "\nline number: " + std::to_string(m_lineNumber) + "\nerror: " + m_description
        + "\n";
}

SQLiteDatabase::SQLiteDatabase(const char* filename, int flags, const char* vfs)
{
    Open(filename, flags, vfs);
}

SQLiteDatabase::~SQLiteDatabase()
{
    // A close that fails here cannot be reported; the connection is left to
    // SQLite, which frees it once its last statement is finalized.
    if (m_handle)
        sqlite3_close_v2(m_handle);
}

void SQLiteDatabase::Open(const char* filename, int flags, const char* vfs)
{
    Close();
    const int result = sqlite3_open_v2(filename, &m_handle, flags, vfs);
    if (result != SQLITE_OK) {
        // SQLite hands out a handle even when opening fails; it only carries
        // the message and must still be released.
        const std::string message = m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(result);
        const int code = m_handle ? sqlite3_errcode(m_handle) : result;
        sqlite3_close(m_handle);
        m_handle = nullptr;
        throw SQLiteException(__FILE__, __LINE__, message, code);
    }
    sqlite3_extended_result_codes(m_handle, 1);
    distrustSchema();
}

// A file's triggers, views and column defaults are its author's code: with
// the schema distrusted they may call only functions without side effects,
// whoever wrote the file.
void SQLiteDatabase::distrustSchema()
{
    int trusted = 1;
    if (sqlite3_db_config(m_handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trusted) == SQLITE_OK && trusted == 0)
        return;
    sqlite3_close(m_handle);
    m_handle = nullptr;
    throw SQLiteException(__FILE__, __LINE__, "the connection cannot be made to distrust the file's schema", -1);
}

void SQLiteDatabase::Close()
{
    if (!m_handle)
        return;
    if (sqlite3_close(m_handle) != SQLITE_OK)
        throw SQLiteException(__FILE__, __LINE__, sqlite3_errmsg(m_handle), sqlite3_errcode(m_handle));
    m_handle = nullptr;
}

} // namespace Vsql
