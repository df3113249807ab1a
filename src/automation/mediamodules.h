#pragma once

#include "automation/abstractscriptitem.h"

#include <QPointer>

class CameraIdleWatch;
class WallClockTimer;

// Captures one media item, downloads the newest item of the camera's card
// into the export folder and, when asked, has it deleted on the camera after
// the download. Every watcher and timer of a run ends with the run.
class CaptureDownloadDeleteModule : public AbstractScriptItem
{
    Q_OBJECT
    LV_READONLY_PROPERTY(bool, deleteMedia)
    LV_READONLY_PROPERTY(int, captureDuration)
    LV_READONLY_PROPERTY(bool, waitForFinish)

public:
    static constexpr int MaxCaptureDuration = 10000000;

    explicit CaptureDownloadDeleteModule(QObject* parent = nullptr);

    QStringList checkData(QVariantMap* data) const override;
    void loadData(const QVariantMap& data) override;
    QVariantMap saveData() const override;
    void reset() override;
    void process(ProgressObject* progress) override;
    void abort() override;
    GenericFieldList* createFields(GenericFieldList* fields = nullptr) override;

    // Whether a watcher or the duration timer of a run is still alive.
    bool isWatching() const;

private:
    void endRunObjects();
    void refreshMediaListInternal(quint64 run);

    QPointer<CameraIdleWatch> m_watch;
    QPointer<WallClockTimer> m_stopTimer;
};

// Queues every file of the camera's card that the export folder does not
// hold by name.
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
