#include "media/boundedfile.h"

BoundedFile::BoundedFile(qint64 limit)
    : m_limit(limit)
{
}

qint64 BoundedFile::writeData(const char *data, qint64 length)
{
    if (m_limit > 0 && m_written + length > m_limit) {
        m_overran = true;
        setErrorString(tr("More bytes than the file's %1.").arg(m_limit));
        return -1;
    }
    const qint64 written = QFile::writeData(data, length);
    if (written > 0)
        m_written += written;
    return written;
}
