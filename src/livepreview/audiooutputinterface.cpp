/*
 * Creates the ring device for a sound format, opens it and resizes it when the buffer length
 * setting changes. The constructor finishes opening and first use of the device before anyone can
 * fetch it through audioDevice(); playback itself is left to subclasses.
 */
#include "livepreview/audiooutputinterface.h"

#include "livepreview/audiobufferdevice.h"
#include "settings/globalsettings.h"

#include <algorithm>

QAudioFormat AudioOutputInterface::nominalFormat()
{
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleSize(16);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

int AudioOutputInterface::ringCapacity(int bufferMs, const QAudioFormat& format)
{
    // A format without a valid sample size reports 0 bytes per frame, which would divide by zero
    // below.
    const int frameBytes = std::max(1, format.bytesPerFrame());
    const double bytesPerSecond = double(format.sampleRate()) * frameBytes;
    const int bytes = int(std::max(0, bufferMs) / 1000.0 * bytesPerSecond);
    // At 44100 Hz with 4-byte frames, 25 ms come to 4410 bytes; the integer division gives 1102
    // frames, so 4408 bytes are returned.
    return bytes / frameBytes * frameBytes;
}

AudioOutputInterface::AudioOutputInterface(QObject* parent, const QAudioFormat& format)
    : QObject(parent)
{
    qRegisterMetaType<AudioOutputInterface::ErrorType>("AudioOutputInterface::ErrorType");
    qRegisterMetaType<AudioOutputInterface::StateType>("AudioOutputInterface::StateType");
    GlobalSettings* settings = GlobalSettings::instance();
    // The device starts with silence filling on, and as a child of this object it is deleted with
    // it.
    m_device = new AudioBufferDevice(ringCapacity(settings->audioBufferMS(), format), true, this,
                                     std::max(1, format.bytesPerFrame()));
    m_device->open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    // QIODevice notes on first use whether its device is sequential; noted
    // here, that write happens before the decode thread and the platform
    // output share the device.
    m_device->size();
    // The lambda copies the format because the reference ends with the constructor call. Passing
    // this as context ends the connection when the object is destroyed.
    connect(settings, &AbstractGlobalSettings::audioBufferMSChanged, this, [this, format](int ms) {
        m_device->resizeBuffer(ringCapacity(ms, format));
    });
}

int AudioOutputInterface::bufferMS() const
{
    return GlobalSettings::instance()->audioBufferMS();
}
