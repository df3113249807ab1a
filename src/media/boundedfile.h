#pragma once

#include <QFile>

// A download's file that takes no more than the size the file must have: a
// write past it fails, so a camera that sends without end cannot fill the
// disk. The download's transfer ends at that failed write.
class BoundedFile : public QFile
{
public:
    // A limit of 0 or less takes any size.
    explicit BoundedFile(qint64 limit);

    qint64 limit() const { return m_limit; }
    // A write was refused for going past the limit.
    bool overran() const { return m_overran; }

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    qint64 m_limit;
    qint64 m_written = 0;
    bool m_overran = false;
};
