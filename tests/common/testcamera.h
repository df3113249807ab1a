#pragma once

// The camera driver every test shares: it records what the camera base and
// the pages ask of it ("record", "mode 2", "pair 1 123456", ...) and answers
// the operations that take a callback as the test scripts it.

#include "camera/abstractipcamera.h"
#include "drivers/hero3/goprohero3camera.h"
#include "drivers/hero4/goprohero5camera.h"
#include "livepreview/abstractlivestreamdecoder.h"
#include "media/mediaitem.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <utility>

class TestCamera : public AbstractIPCamera
{
public:
    // The driver class a test camera stands in for.
    enum class Driver { None, GoProHero3, GoProHero4, GoProHero5 };

    // How the operations that take a callback are answered.
    enum class Replies {
        Never, // as a camera that does not answer: the callback is dropped
        Later, // from the event loop, an error for the operations in `failing`
        Held   // kept in `held` until answerHeld(), as a camera that answers late
    };

    TestCamera(const QString& name, CameraModel::ModelId modelId, QObject* parent, Driver driver = Driver::None)
        : AbstractIPCamera(name, modelId, parent)
        , driver(driver)
    {
    }

    template <Driver kind>
    static AbstractCamera* construct(const QString& name, CameraModel::ModelId modelId, QObject* parent)
    {
        return new TestCamera(name, modelId, parent, kind);
    }
    // Takes the place of every real driver, for the models each serves.
    static void installAsEveryDriver()
    {
        registerDriver(GoProHero3Camera::modelIds(), &construct<Driver::GoProHero3>);
        registerDriver(GoProHero4Camera::modelIds(), &construct<Driver::GoProHero4>);
        registerDriver(GoProHero5Camera::modelIds(), &construct<Driver::GoProHero5>);
    }

    void setCapabilities(bool all)
    {
        update_hasTagMoment(all);
        update_hasPowerOff(all);
        update_hasLivePreview(all);
        update_hasMediaBrowser(all);
        update_requiresPairing(all);
    }
    void moveTo(ConnectionState state) { update_connectionState(state); }
    void setRecording(RecordingState state) { update_recordingState(state); }
    void startStatusTimerForTest() { startStatusTimer(); }
    void setDecoderForTest(AbstractLiveStreamDecoder* decoder) { setLiveStreamDecoder(decoder); }
    void stopStatusTimerForTest() { stopStatusTimer(); }

    void sendHttpRequest(const QString& target, int, const CommandCallback& callback, const QVariantMap&) override
    {
        answer("http", target, callback);
    }
    void sendCommand(const QString& command, const CommandCallback& callback) override
    {
        answer("command", command, callback);
    }
    void setCameraMode(int index, const CommandCallback& callback) override
    {
        answer("mode", QString::number(index), callback);
    }
    void startRecording(const CommandCallback& callback) override { answer("record", {}, callback); }
    void stopRecording(const CommandCallback& callback) override { answer("stop", {}, callback); }
    void tagMoment(const CommandCallback& callback) override { answer("tag", {}, callback); }
    void powerOffCamera(const CommandCallback& callback) override { answer("power off", {}, callback); }
    void startLivePreview(const CommandCallback& callback, bool) override { answer("preview", {}, callback); }
    void stopLivePreview(const CommandCallback& callback) override { answer("stop preview", {}, callback); }
    void refreshMediaItems(const CommandCallback& callback, bool) override { answer("media", {}, callback); }
    void deleteMediaItem(MediaItem*, const CommandCallback& callback) override { answer("delete", {}, callback); }
    // One deleteMediaItem after another, as a driver without a card to
    // confirm against would; a refusal or a cancel ends the rest.
    void deleteMediaItems(const QList<MediaItem*>& items, std::shared_ptr<bool> canceled,
                          const MediaDeleteCallback& done) override
    {
        QList<QPointer<MediaItem>> guarded;
        QList<MediaDeleteOutcome> outcomes;
        for (MediaItem* item : items) {
            guarded << item;
            MediaDeleteOutcome outcome;
            outcome.name = item->getReadablename(false);
            outcomes << outcome;
        }
        deleteEach(guarded, 0, std::move(canceled), outcomes, done);
    }
    QString livePreviewUrl() override { return QString(); }

    void deleteEach(const QList<QPointer<MediaItem>>& items, int at, std::shared_ptr<bool> canceled,
                    QList<MediaDeleteOutcome> outcomes, const MediaDeleteCallback& done)
    {
        if (at == items.size() || (canceled && *canceled)) {
            if (done)
                done(outcomes);
            return;
        }
        if (!items.at(at)) {
            outcomes[at].kind = MediaDeleteOutcome::Gone;
            deleteEach(items, at + 1, canceled, outcomes, done);
            return;
        }
        QPointer<TestCamera> self(this);
        deleteMediaItem(items.at(at), [=](AppConstants::CommandResult result, const QString& message,
                                          const QByteArray&) mutable {
            outcomes[at].kind = result == AppConstants::CR_Success ? MediaDeleteOutcome::Deleted
                                                                   : MediaDeleteOutcome::Kept;
            outcomes[at].refused = result != AppConstants::CR_Success;
            outcomes[at].reason = message;
            if (self && !outcomes[at].refused) {
                self->deleteEach(items, at + 1, canceled, outcomes, done);
                return;
            }
            for (int next = at + 1; next < outcomes.size(); ++next)
                outcomes[next].reason = QStringLiteral("it was not sent after the camera refused an earlier delete.");
            if (done)
                done(outcomes);
        });
    }
    void pairCameraInternal(const PairingCallback& callback, bool withProgress, ProgressObject* progress,
                            const QVariantMap& parameters) override
    {
        calls << QStringLiteral("pair %1 %2").arg(withProgress).arg(parameters.value("pin", "<none>").toString());
        pairingCallback = callback;
        pairingProgress = progress;
    }
    void showSettings() override { calls << "settings"; }
    void connectToCamera() override { calls << "connect"; }
    void disconnectFromCamera() override { calls << "disconnect"; }
    void requestStatusUpdate() override { ++polls; }
    void startMediaDownload(MediaDownloadItem*) override { calls << "download"; }

    // Answers the calls held so far, in their order, and those to come from the event loop.
    void answerHeld()
    {
        replies = Replies::Later;
        const auto calls = std::exchange(held, {});
        for (const auto& call : calls) {
            if (call.second)
                call.second(resultOf(call.first), QString(), QByteArray());
        }
    }

    const Driver driver;
    Replies replies = Replies::Never;
    // The operations ("record", "mode", ...) that answer with an error.
    QStringList failing;
    QStringList calls;
    QList<QPair<QString, CommandCallback>> held;
    int polls = 0;
    PairingCallback pairingCallback;
    QPointer<ProgressObject> pairingProgress;

private:
    AppConstants::CommandResult resultOf(const QString& operation) const
    {
        return failing.contains(operation) ? AppConstants::CR_Error : AppConstants::CR_Success;
    }

    void answer(const QString& operation, const QString& argument, const CommandCallback& callback)
    {
        const QString call = argument.isEmpty() ? operation : operation + ' ' + argument;
        calls << call;
        if (replies == Replies::Held)
            held << qMakePair(operation, callback);
        if (replies != Replies::Later || !callback)
            return;
        const auto result = resultOf(operation);
        QTimer::singleShot(0, this, [callback, result, call] {
            callback(result, result == AppConstants::CR_Error ? "refused " + call : QString(), QByteArray());
        });
    }
};
