#pragma once

#include <QFile>

// A download's file that takes no more than the size the file must have: a
// write past it fails, so a camera that sends without end cannot fill the
// disk. A file of no known size stops instead where the disk would keep less
// free space than the reserve. The download's transfer ends at that failed
// write.
class BoundedFile : public QFile
{
public:
    enum class Refusal { None, PastLimit, DiskReserve };

    // A limit below 0 takes any size the reserve allows; a file with a limit
    // needs no reserve, as it can take no more than that limit.
    explicit BoundedFile(qint64 limit, qint64 diskReserve = DefaultDiskReserve);

    static constexpr qint64 DefaultDiskReserve = 256LL * 1024 * 1024;

    qint64 limit() const { return m_limit; }
    qint64 diskReserve() const { return m_diskReserve; }
    // Why a write was refused; a refusal of the disk itself is None.
    Refusal refusal() const { return m_refusal; }

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    bool keepsReserve(qint64 length);

    qint64 m_limit;
    qint64 m_diskReserve;
    qint64 m_written = 0;
    // Free space is asked again after this many bytes; what the file takes
    // between two asks stays below the reserve.
    qint64 m_uncheckedBytes = 0;
    qint64 m_freeAtCheck = -1;
    Refusal m_refusal = Refusal::None;
};
