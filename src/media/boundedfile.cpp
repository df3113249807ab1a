/*
 * Each write is checked before QFile sees it: against the size limit if there is one, otherwise
 * against the disk reserve. A refused write stores nothing and returns -1.
 */
#include "media/boundedfile.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace {
constexpr qint64 FreeSpaceCheckBytes = 4 * 1024 * 1024;
}

BoundedFile::BoundedFile(qint64 limit, qint64 diskReserve)
    : m_limit(limit)
    , m_diskReserve(diskReserve)
{
}

qint64 BoundedFile::writeData(const char *data, qint64 length)
{
    // With a limit of 100 and 90 written, 10 more bytes pass and 11 are refused whole.
    if (m_limit >= 0 && m_written + length > m_limit) {
        m_refusal = Refusal::PastLimit;
        setErrorString(tr("More bytes than the file's %1.").arg(m_limit));
        return -1;
    }
    if (m_limit < 0 && !keepsReserve(length)) {
        m_refusal = Refusal::DiskReserve;
        setErrorString(tr("The disk keeps less than %1 MB free.").arg(m_diskReserve / (1024 * 1024)));
        return -1;
    }
    const qint64 written = QFile::writeData(data, length);
    if (written > 0)
        m_written += written;
    return written;
}

bool BoundedFile::keepsReserve(qint64 length)
{
    if (m_diskReserve <= 0)
        return true;
    // Between two asks the free space is estimated from the bytes counted here; while it is
    // unknown, still -1, every write asks again.
    if (m_freeAtCheck < 0 || m_uncheckedBytes + length > FreeSpaceCheckBytes) {
        QStorageInfo storage(QFileInfo(fileName()).absolutePath());
        // A disk that cannot say its free space is left to refuse writes itself.
        m_freeAtCheck = storage.isValid() ? storage.bytesAvailable() : -1;
        m_uncheckedBytes = 0;
        if (m_freeAtCheck < 0)
            return true;
    }
    m_uncheckedBytes += length;
    return m_freeAtCheck - m_uncheckedBytes >= m_diskReserve;
}
