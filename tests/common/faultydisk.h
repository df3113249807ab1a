#pragma once

#include <QtGlobal>

// A file-system layer for SQLite that wraps the real one and can behave like a
// write-protected file or a full disk, for every connection that opens a file
// while it is installed (it becomes SQLite's default). Root, which the tests
// may run as, writes through every file mode, so a chmod cannot stand in.
class FaultyDisk
{
public:
    enum class Mode { Sound, ReadOnly, Full };

    FaultyDisk();
    ~FaultyDisk();

    // ReadOnly applies to files opened from now on; Full to every write from
    // now on, in files already open too.
    void setMode(Mode mode);

    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;
};

// Swallows the three warnings that every caught database failure writes, for
// tests that make many writes fail.
class QuietDatabaseFailures
{
public:
    QuietDatabaseFailures();
    ~QuietDatabaseFailures();

private:
    QtMessageHandler m_previous;
};
