#pragma once

// A camera that answers every operation from the event loop with a result
// the test chooses, and remembers what it was asked.

#include "camera/abstractipcamera.h"

#include <QStringList>
#include <QTimer>

#include <utility>

class FakeCamera : public AbstractIPCamera
{
public:
    explicit FakeCamera(CameraModel::ModelId modelId = CameraModel::GoPro_Hero_5)
        : AbstractIPCamera(QStringLiteral("fake"), modelId, nullptr)
    {
        update_ip(QStringLiteral("127.0.0.1"));
    }

    void answer(const QString& call, const CommandCallback& callback)
    {
        calls << call;
        if (!answering) {
            held << qMakePair(call, callback);
            return;
        }
        const auto result = failing.contains(call.section(' ', 0, 0)) ? AppConstants::CR_Error
                                                                      : AppConstants::CR_Success;
        QTimer::singleShot(0, this, [callback, result, call] {
            if (callback)
                callback(result, result == AppConstants::CR_Error ? "refused " + call : QString(), QByteArray());
        });
    }

    void setRecording(RecordingState state) { update_recordingState(state); }

    void sendHttpRequest(const QString& target, int, const CommandCallback& callback, const QVariantMap&) override
    {
        answer("http " + target, callback);
    }
    void sendCommand(const QString& command, const CommandCallback& callback) override
    {
        answer("command " + command, callback);
    }
    void setCameraMode(int index, const CommandCallback& callback) override
    {
        answer("mode " + QString::number(index), callback);
    }
    void startRecording(const CommandCallback& callback) override { answer("start", callback); }
    void stopRecording(const CommandCallback& callback) override { answer("stop", callback); }
    void tagMoment(const CommandCallback& callback) override { answer("tag", callback); }
    void powerOffCamera(const CommandCallback& callback) override { answer("power", callback); }
    void startLivePreview(const CommandCallback& callback, bool withDecoder) override
    {
        answer(withDecoder ? "preview decoded" : "preview", callback);
    }
    void stopLivePreview(const CommandCallback& callback) override { answer("previewstop", callback); }
    void refreshMediaItems(const CommandCallback& callback, bool) override { answer("refresh", callback); }
    void deleteMediaItem(MediaItem*, const CommandCallback& callback) override { answer("delete", callback); }
    QString livePreviewUrl() override { return QString(); }
    void pairCameraInternal(const PairingCallback&, bool, ProgressObject*, const QVariantMap&) override {}
    void showSettings() override {}
    void connectToCamera() override {}
    void disconnectFromCamera() override {}
    void requestStatusUpdate() override {}
    void startMediaDownload(MediaDownloadItem*) override { calls << "download"; }

    // Answers the calls held while not answering, as a camera that answers late.
    void answerHeld()
    {
        answering = true;
        const auto calls = std::exchange(held, {});
        for (const auto& call : calls) {
            const auto result = failing.contains(call.first.section(' ', 0, 0)) ? AppConstants::CR_Error
                                                                                : AppConstants::CR_Success;
            if (call.second)
                call.second(result, QString(), QByteArray());
        }
    }

    QStringList calls;
    QStringList failing;
    bool answering = true;
    QList<QPair<QString, CommandCallback>> held;
};
