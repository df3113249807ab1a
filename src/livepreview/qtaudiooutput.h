#pragma once

#include "livepreview/audiooutputinterface.h"

#include <QAudio>
#include <QAudioDeviceInfo>

class QAudioOutput;

// The audio sink on Qt Multimedia (PulseAudio on Linux). Without an output
// device it stays silent and says so once per process.
class QtAudioOutput : public AudioOutputInterface
{
    Q_OBJECT
public:
    explicit QtAudioOutput(QObject* parent);
    ~QtAudioOutput() override;

    int bufferedBytes() const override;
    int sampleRate() const override;
    QAudioFormat format() const override;
    bool isAvailable() const override;

public slots:
    void start() override;
    void stop() override;
    void pause() override;
    void reset() override;

private:
    QtAudioOutput(QObject* parent, const QAudioDeviceInfo& device);
    QtAudioOutput(QObject* parent, const QAudioDeviceInfo& device, const QAudioFormat& format);
    static QAudioFormat negotiateFormat(const QAudioDeviceInfo& device);
    void handlePlatformState(QAudio::State state);

    QAudioOutput* m_platformOutput = nullptr;
    QAudioFormat m_format;
};
