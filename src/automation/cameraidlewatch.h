#pragma once

#include "camera/abstractcamera.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

// Waits for a camera to be idle again after its shutter was pressed. The
// camera's state is polled, so a photo can start and end between two polls
// without the camera ever reporting itself busy: when no busy state shows
// within a few polls after the shutter was answered, the capture counts as
// done. A capture that shows as busy is waited for as long as it lasts.
// idle() is emitted once; stop() or deleting the watch ends it silently.
class CameraIdleWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int MinGraceMs = 1500;
    static constexpr int GracePolls = 3;

    CameraIdleWatch(AbstractCamera* camera, QObject* parent = nullptr);

    // Called once the shutter command has been answered.
    void shutterAnswered();
    void stop();
    bool sawBusy() const { return m_sawBusy; }
    int graceMs() const;

    // What a cancelled run tells the user when the camera goes on capturing:
    // the cancel stops the run, never the camera. Empty while it is idle.
    static QString stillCapturingMessage(const AbstractCamera* camera);
    static QString stillCapturingTitle();
    // The same when the stop a cancel sent failed, with its reason.
    static QString stopFailedMessage(const QString& reason);
    // The same when the run ended while a start was not yet answered.
    static QString startUnansweredMessage();

signals:
    void idle();

private:
    void finish();

    QPointer<AbstractCamera> m_camera;
    QTimer m_grace;
    bool m_sawBusy = false;
    bool m_done = false;
};
