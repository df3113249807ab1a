#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace Vsql {

// Every failure of the wrapper, whether SQLite reported it or one of the
// wrapper's own checks found it. Deliberately not a std::exception: callers
// catch exactly this type around their database work.
class SQLiteException
{
public:
    SQLiteException(const char* fileName, uint32_t lineNumber, const char* description, int32_t resultCode);
    SQLiteException(const char* fileName, uint32_t lineNumber, const std::string& description, int32_t resultCode);

    std::string GetText() const;
    int32_t GetResultCode() const { return m_resultCode; }
    const std::string& GetDescription() const { return m_description; }

private:
    std::string m_description;
    std::string m_fileName;
    uint32_t m_lineNumber;
    int32_t m_resultCode;
};

// Owns one SQLite connection.
class SQLiteDatabase
{
public:
    SQLiteDatabase(const char* filename, int flags, const char* vfs);
    virtual ~SQLiteDatabase();

    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    void Open(const char* filename, int flags, const char* vfs);
    void Close();
    sqlite3* GetHandle() const { return m_handle; }

private:
    void distrustSchema();

    sqlite3* m_handle = nullptr;
};

} // namespace Vsql
