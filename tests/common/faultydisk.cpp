/*
 * Puts a thin SQLite VFS in front of the default one and turns chosen calls into disk failures.
 * The FaultyDisk constructor looks up the real VFS, fills the two method tables and registers the
 * wrapper; SQLite then opens files through faultyOpen, which attaches s_methods so that later
 * calls on the file arrive here too. Opening and writing consult s_mode, the other calls are
 * forwarded unchanged. The mode and both tables are file-level state, shared by all connections.
 * Separately, a message handler filters out the warnings that failing databases cause.
 */
#include "faultydisk.h"

#include <QRegularExpression>
#include <QString>

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

QtMessageHandler s_previousHandler = nullptr;

void dropDatabaseFailures(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The end anchor belongs to the third alternative alone: the first two match by prefix, the
    // third needs the whole line, such as "store.cpp , 42".
    static const QRegularExpression failure(QStringLiteral("^(Exception Occured: |SQLite result code: |.*\\.cpp , \\d+$)"));
    // A message of another severity is passed on even when its text matches.
    if (type != QtWarningMsg || !failure.match(message).hasMatch())
        s_previousHandler(type, context, message);
}

// Atomic, so a test can switch the mode while another thread is using a connection.
std::atomic<FaultyDisk::Mode> s_mode {FaultyDisk::Mode::Sound};
sqlite3_vfs* s_real = nullptr;
sqlite3_vfs s_vfs;
sqlite3_io_methods s_methods;

// Every file object starts with the wrapper's header, the real file after it.
struct FaultyFile {
    // Has to stay the first member: SQLite hands back a pointer to this header, and realFile casts
    // the same address to FaultyFile.
    sqlite3_file base;
    // Allocated by faultyOpen and freed by faultyClose, or by faultyOpen itself when the real open
    // fails.
    sqlite3_file* real;
};

sqlite3_file* realFile(sqlite3_file* file)
{
    return reinterpret_cast<FaultyFile*>(file)->real;
}

int faultyClose(sqlite3_file* file)
{
    sqlite3_file* real = realFile(file);
    // The real file must be closed before its memory is freed; without methods there is nothing to
    // close, and only the memory goes.
    const int result = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    sqlite3_free(real);
    return result;
}

int faultyRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return realFile(file)->pMethods->xRead(realFile(file), buffer, amount, offset);
}

int faultyWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    // Refuses before anything reaches the real file, so not even part of the buffer is written.
    // Journals opened through this layer are hit as well as the database.
    if (s_mode == FaultyDisk::Mode::Full)
        return SQLITE_FULL;
    return realFile(file)->pMethods->xWrite(realFile(file), buffer, amount, offset);
}

int faultyTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    return realFile(file)->pMethods->xTruncate(realFile(file), size);
}

int faultySync(sqlite3_file* file, int flags)
{
    return realFile(file)->pMethods->xSync(realFile(file), flags);
}

int faultyFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return realFile(file)->pMethods->xFileSize(realFile(file), size);
}

int faultyLock(sqlite3_file* file, int lock)
{
    return realFile(file)->pMethods->xLock(realFile(file), lock);
}

int faultyUnlock(sqlite3_file* file, int lock)
{
    return realFile(file)->pMethods->xUnlock(realFile(file), lock);
}

int faultyCheckReservedLock(sqlite3_file* file, int* reserved)
{
    return realFile(file)->pMethods->xCheckReservedLock(realFile(file), reserved);
}

int faultyFileControl(sqlite3_file* file, int op, void* argument)
{
    return realFile(file)->pMethods->xFileControl(realFile(file), op, argument);
}

int faultySectorSize(sqlite3_file* file)
{
    return realFile(file)->pMethods->xSectorSize(realFile(file));
}

int faultyDeviceCharacteristics(sqlite3_file* file)
{
    return realFile(file)->pMethods->xDeviceCharacteristics(realFile(file));
}

int faultyOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* wrapper = reinterpret_cast<FaultyFile*>(file);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
    // file is open.
    wrapper->base.pMethods = nullptr;
    wrapper->real = static_cast<sqlite3_file*>(sqlite3_malloc(s_real->szOsFile));
    if (!wrapper->real)
        return SQLITE_NOMEM;
    // Zeroed so that the real file's pMethods reads as null until the real layer sets it.
    std::memset(wrapper->real, 0, s_real->szOsFile);
    // What SQLite's own layer does when the system refuses to open a
    // write-protected file for writing: it opens it for reading only.
    if (s_mode == FaultyDisk::Mode::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    // In ReadOnly mode a main database arrives here without the create flag, so a missing one is
    // not created. Journals lack SQLITE_OPEN_MAIN_DB and keep their flags.
    const int result = s_real->xOpen(s_real, name, wrapper->real, flags, outFlags);
    if (result != SQLITE_OK) {
        sqlite3_free(wrapper->real);
        wrapper->real = nullptr;
        return result;
    }
    wrapper->base.pMethods = &s_methods;
    return SQLITE_OK;
}

int faultyDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return s_real->xDelete(s_real, name, syncDir);
}

int faultyAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return s_real->xAccess(s_real, name, flags, result);
}

int faultyFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return s_real->xFullPathname(s_real, name, size, out);
}

int faultyRandomness(sqlite3_vfs*, int size, char* out)
{
    return s_real->xRandomness(s_real, size, out);
}

int faultySleep(sqlite3_vfs*, int microseconds)
{
    return s_real->xSleep(s_real, microseconds);
}

int faultyCurrentTime(sqlite3_vfs*, double* now)
{
    return s_real->xCurrentTime(s_real, now);
}

int faultyGetLastError(sqlite3_vfs*, int size, char* out)
{
    // A VFS may leave this method null; 0 is answered then.
    return s_real->xGetLastError ? s_real->xGetLastError(s_real, size, out) : 0;
}

int faultyCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return s_real->xCurrentTimeInt64(s_real, now);
}

} // namespace

FaultyDisk::FaultyDisk()
{
    sqlite3_initialize();
    // Must run before the registration below: afterwards the default would be s_vfs itself, and
    // each forwarded call would come straight back.
    s_real = sqlite3_vfs_find(nullptr);
    s_methods = {};
    // Version 1 has no shared-memory or memory-mapping methods, so SQLite writes file content
    // through xWrite, where Full can act.
    s_methods.iVersion = 1;
    s_methods.xClose = faultyClose;
    s_methods.xRead = faultyRead;
    s_methods.xWrite = faultyWrite;
    s_methods.xTruncate = faultyTruncate;
    s_methods.xSync = faultySync;
    s_methods.xFileSize = faultyFileSize;
    s_methods.xLock = faultyLock;
    s_methods.xUnlock = faultyUnlock;
    s_methods.xCheckReservedLock = faultyCheckReservedLock;
    s_methods.xFileControl = faultyFileControl;
    s_methods.xSectorSize = faultySectorSize;
    s_methods.xDeviceCharacteristics = faultyDeviceCharacteristics;
    s_vfs = {};
    // Version 2 is the first with xCurrentTimeInt64, which is set below.
    s_vfs.iVersion = 2;
    // SQLite allocates this much per open file; the real file's larger or smaller object is
    // allocated separately in faultyOpen.
    s_vfs.szOsFile = sizeof(FaultyFile);
    s_vfs.mxPathname = s_real->mxPathname;
    s_vfs.zName = "lumivanta-faulty-disk";
    s_vfs.xOpen = faultyOpen;
    s_vfs.xDelete = faultyDelete;
    s_vfs.xAccess = faultyAccess;
    s_vfs.xFullPathname = faultyFullPathname;
    s_vfs.xRandomness = faultyRandomness;
    s_vfs.xSleep = faultySleep;
    s_vfs.xCurrentTime = faultyCurrentTime;
    s_vfs.xGetLastError = faultyGetLastError;
    s_vfs.xCurrentTimeInt64 = faultyCurrentTimeInt64;
    s_mode = Mode::Sound;
    // The 1 makes it the default, which connections that name no VFS will use.
    sqlite3_vfs_register(&s_vfs, 1);
}

FaultyDisk::~FaultyDisk()
{
    // Files still open keep using s_methods after the unregistration, so their writes must work
    // again.
    s_mode = Mode::Sound;
    sqlite3_vfs_unregister(&s_vfs);
}

void FaultyDisk::setMode(Mode mode)
{
    s_mode = mode;
}

QuietDatabaseFailures::QuietDatabaseFailures()
    : m_previous(qInstallMessageHandler(dropDatabaseFailures))
{
    // The handler is a plain function and cannot reach m_previous, so it needs its own copy to
    // pass messages on.
    s_previousHandler = m_previous;
}

QuietDatabaseFailures::~QuietDatabaseFailures()
{
    qInstallMessageHandler(m_previous);
}
