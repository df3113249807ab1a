#pragma once

#include <QIODevice>
#include <QMutex>

class AudioRingBuffer;

// The QIODevice over the audio ring: the decode thread writes into it, the
// platform output pulls from it. Open it unbuffered, or QIODevice's own read
// buffer hides under-runs from the logic below.
class AudioBufferDevice : public QIODevice
{
    Q_OBJECT
public:
    AudioBufferDevice(int capacity, bool fillOnUnderrun, QObject* parent, int frameBytes = 4);
    ~AudioBufferDevice() override;

    bool isSequential() const override;
    bool reset() override;
    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;

    int bufferCapacity() const;
    int frameBytes() const;
    void setFillOnUnderrun(bool fill);
    void resizeBuffer(int bytes);

signals:
    void bufferUnderrun();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QMutex m_mutex;
    AudioRingBuffer* m_ring;
    bool m_fillOnUnderrun;
};
