/*
 * Plays decoded sound by letting a QAudioOutput pull from the buffer device that the base class
 * provides. Construction picks the default device, settles a format it takes and only then builds
 * the base and the output. Control calls go down to the output, and its state changes come back
 * through one handler that translates them into the interface's own states. With no device the
 * output pointer stays null, and playback calls do nothing.
 */
#include "livepreview/qtaudiooutput.h"

#include "livepreview/audiobufferdevice.h"

#include <QAudioOutput>
#include <QDebug>

#include <atomic>

namespace {

// Shared by all instances; exchange() returns the old value, so even with several threads just the
// first caller that finds no device warns.
std::atomic_bool noDeviceWarned{false};

QAudioDeviceInfo defaultDevice()
{
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    if (device.isNull() && !noDeviceWarned.exchange(true))
        qWarning() << "No audio output device: the live preview plays no sound.";
    return device;
}

} // namespace

// The constructors delegate in steps because the base class needs the format, and the format needs
// the device, before any member exists.
QtAudioOutput::QtAudioOutput(QObject* parent)
    : QtAudioOutput(parent, defaultDevice())
{
}

QtAudioOutput::QtAudioOutput(QObject* parent, const QAudioDeviceInfo& device)
    : QtAudioOutput(parent, device, negotiateFormat(device))
{
}

QtAudioOutput::QtAudioOutput(QObject* parent, const QAudioDeviceInfo& device, const QAudioFormat& format)
    : AudioOutputInterface(parent, format)
    , m_format(format)
{
    // Signals are connected only past this point, so handlePlatformState can use the output
    // without a null check.
    if (device.isNull())
        return;
    m_platformOutput = new QAudioOutput(device, format, this);
    connect(m_platformOutput, &QAudioOutput::stateChanged, this, &QtAudioOutput::handlePlatformState);
    connect(audioDevice(), &AudioBufferDevice::bufferUnderrun, this,
            [this] { audioDevice()->setFillOnUnderrun(false); });
}

// Qt's PulseAudio output runs the event loop while it is destroyed. Here,
// deep in the decoder's teardown, that would deliver queued calls to objects
// already half destroyed, so the stopped output goes later, from the event
// loop, and takes the device it reads from with it.
QtAudioOutput::~QtAudioOutput()
{
    if (!m_platformOutput)
        return;
    // Disconnected before stop(), whose state change would otherwise call the handler and emit
    // stateChanged from a half destroyed object.
    disconnect(m_platformOutput, nullptr, this, nullptr);
    m_platformOutput->stop();
    // Without this, the QObject destructor would delete the output at once as a child, and the
    // deferred deletion would be lost.
    m_platformOutput->setParent(nullptr);
    audioDevice()->setParent(m_platformOutput);
    m_platformOutput->deleteLater();
}

QAudioFormat QtAudioOutput::negotiateFormat(const QAudioDeviceInfo& device)
{
    const QAudioFormat wanted = nominalFormat();
    // Without a device the nominal format is kept, so format() and sampleRate() still give usable
    // values.
    if (device.isNull() || device.isFormatSupported(wanted))
        return wanted;
    qDebug() << "The sound output does not take the default format; the nearest one is used";
    const QAudioFormat nearest = device.nearestFormat(wanted);
    qDebug() << "Nearest format: " << nearest;
    return nearest;
}

int QtAudioOutput::bufferedBytes() const
{
    // The filled part of the output's buffer: with a size of 8192 and 2048 bytes free, 6144 are
    // waiting to play.
    return m_platformOutput ? m_platformOutput->bufferSize() - m_platformOutput->bytesFree() : 0;
}

int QtAudioOutput::sampleRate() const
{
    return m_format.sampleRate();
}

QAudioFormat QtAudioOutput::format() const
{
    return m_format;
}

bool QtAudioOutput::isAvailable() const
{
    // Tells that a device was found at construction; a later stop or error does not change it.
    return m_platformOutput != nullptr;
}

void QtAudioOutput::start()
{
    if (!m_platformOutput)
        return;
    // After pause() the output continues with resume(), not with a new start on the device.
    if (m_platformOutput->state() == QAudio::SuspendedState) {
        m_platformOutput->resume();
        return;
    }
    if (m_platformOutput->state() != QAudio::ActiveState)
        m_platformOutput->setBufferSize(int(bufferMS() / 1000.0 * sampleRate()));
    m_platformOutput->start(audioDevice());
}

void QtAudioOutput::stop()
{
    if (!m_platformOutput)
        return;
    m_platformOutput->stop();
    m_platformOutput->reset();
}

void QtAudioOutput::pause()
{
    if (m_platformOutput)
        m_platformOutput->suspend();
}

void QtAudioOutput::reset()
{
    if (m_platformOutput)
        m_platformOutput->reset();
}

void QtAudioOutput::handlePlatformState(QAudio::State state)
{
    qDebug() << "QAudioOutput state: " << state;
    if (state == QAudio::ActiveState) {
        // Turns filling on again after an underrun switched it off, so each active period begins
        // with it on.
        audioDevice()->setFillOnUnderrun(true);
        emit stateChanged(ST_Active, ET_NoError);
        return;
    }
    const QAudio::Error error = m_platformOutput->error();
    if (error != QAudio::NoError) {
        qDebug() << "QAudioOutput error: " << error;
        if (error == QAudio::UnderrunError) {
            emit stateChanged(ST_Stopped, ET_Underrun);
            return;
        }
    }
    // An idle output is reported as stopped too, since the choice here is just between suspended
    // and everything else.
    emit stateChanged(state == QAudio::SuspendedState ? ST_Suspended : ST_Stopped, ET_NoError);
}
