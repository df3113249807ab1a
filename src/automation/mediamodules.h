#pragma once

#include "automation/abstractscriptitem.h"

#include <QPointer>
#include <QSet>

class CameraIdleWatch;
class MediaItem;
class WallClockTimer;

// Captures media, downloads the files the capture made into the export
// folder and, when asked, has each deleted on the camera after its download.
// What the capture made is what the card lists after it and did not list
// before it, so a file that was on the card already is never touched; both
// lists are taken once their RAW twins are known, and a photo is deleted
// only after its twin's download finished. A
// recording with a duration is always stopped when the duration ends: the
// wait for the camera to be idle begins only once the stop is answered.
// Every watcher and timer of a run ends with the run.
class CaptureDownloadDeleteModule : public AbstractScriptItem
{
    Q_OBJECT
    LV_READONLY_PROPERTY(bool, deleteMedia)
    LV_READONLY_PROPERTY(int, captureDuration)
    LV_READONLY_PROPERTY(bool, waitForFinish)

public:
    static constexpr int MaxCaptureDuration = 10000000;
    // A file can show in the card's list a little after the camera is idle
    // again: the list is read this often, this far apart, before the
    // capture counts as having made nothing.
    static constexpr int NewFileAttempts = 3;
    static constexpr int NewFileRetryMs = 1000;

    explicit CaptureDownloadDeleteModule(QObject* parent = nullptr);

    QStringList checkData(QVariantMap* data) const override;
    void loadData(const QVariantMap& data) override;
    QVariantMap saveData() const override;
    void reset() override;
    void process(ProgressObject* progress) override;
    void abort() override;
    bool mayBeCapturing() const override { return m_capture != Capture::None; }
    GenericFieldList* createFields(GenericFieldList* fields = nullptr) override;

    // Whether a watcher or the duration timer of a run is still alive.
    bool isWatching() const;

private:
    // From the shutter until the camera is idle again, or its stop answered.
    enum class Capture { None, ShutterSent, Running };

    void endRunObjects();
    void capture(quint64 run);
    // A cancelled capture is stopped; the user hears when that fails.
    void stopCancelledCapture();
    void stopAfterDuration(quint64 run);
    void refreshMediaListInternal(quint64 run, int attempt);
    void download(quint64 run, QList<MediaItem*> made);

    QPointer<CameraIdleWatch> m_watch;
    // The files of the card before the capture, by address.
    QSet<QString> m_before;
    QPointer<WallClockTimer> m_stopTimer;
    Capture m_capture = Capture::None;
    quint64 m_captureRun = 0;
    // The run whose shutter was unanswered when it was cancelled: its
    // answer sends the stop, which could otherwise reach the camera first.
    quint64 m_stopWhenAnswered = 0;
};

// Queues every file of the camera's card that the export folder does not
// hold by name and that no earlier download of this camera fetched. The
// list is read once its RAW twins are known, and each twin is fetched
// ahead of its photo.
class DownloadNewMediaModule : public AbstractScriptItem
{
    Q_OBJECT
    LV_READONLY_PROPERTY(bool, deleteMedia)

public:
    explicit DownloadNewMediaModule(QObject* parent = nullptr);

    QStringList checkData(QVariantMap* data) const override;
    void loadData(const QVariantMap& data) override;
    QVariantMap saveData() const override;
    void reset() override;
    void process(ProgressObject* progress) override;
    GenericFieldList* createFields(GenericFieldList* fields = nullptr) override;
};
