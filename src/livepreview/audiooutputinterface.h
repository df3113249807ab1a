#pragma once

#include <QAudioFormat>
#include <QObject>

class AudioBufferDevice;

// The audio sink of the live preview. It owns the ring device that the
// decode thread fills and follows the buffer length setting.
class AudioOutputInterface : public QObject
{
    Q_OBJECT
public:
    enum StateType { ST_Active = 0, ST_Suspended = 1, ST_Stopped = 2 };
    enum ErrorType { ET_NoError = 0, ET_Underrun = 3 };

    // The format the decode thread delivers unless the platform asks for
    // another: 44100 Hz, stereo, signed 16-bit little-endian.
    static QAudioFormat nominalFormat();
    // Bytes of ring for bufferMs of sound in the given format, whole frames.
    static int ringCapacity(int bufferMs, const QAudioFormat& format);

    explicit AudioOutputInterface(QObject* parent, const QAudioFormat& format = nominalFormat());

    AudioBufferDevice* audioDevice() const { return m_device; }

    virtual int bufferedBytes() const = 0;
    virtual int sampleRate() const = 0;
    // The full format the output plays; the decode thread converts to it.
    virtual QAudioFormat format() const = 0;
    // False when there is no device to play on: the preview goes silent.
    virtual bool isAvailable() const = 0;

public slots:
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void reset() = 0;

signals:
    void stateChanged(AudioOutputInterface::StateType state, AudioOutputInterface::ErrorType error);

protected:
    int bufferMS() const;

private:
    AudioBufferDevice* m_device;
};

Q_DECLARE_METATYPE(AudioOutputInterface::StateType)
Q_DECLARE_METATYPE(AudioOutputInterface::ErrorType)
