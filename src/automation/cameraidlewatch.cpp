/*
 * Two routes lead into finish(): the camera's change to idle and the grace timer, and the first to
 * arrive emits idle(). A busy report stops the timer, so from then on the signal waits for the
 * camera itself. shutterAnswered() arms the timer unless the camera has already shown itself busy,
 * and m_done makes later calls of finish() do nothing.
 */
#include "automation/cameraidlewatch.h"

#include "camera/abstractipcamera.h"

CameraIdleWatch::CameraIdleWatch(AbstractCamera* camera, QObject* parent)
    : QObject(parent)
    , m_camera(camera)
{
    m_grace.setSingleShot(true);
    connect(&m_grace, &QTimer::timeout, this, &CameraIdleWatch::finish);
    if (!camera)
        return;
    connect(camera, &AbstractCamera::recordingStateChanged, this, [this](AbstractCamera::RecordingState state) {
        if (state != AbstractCamera::RS_Idle) {
            m_sawBusy = true;
            m_grace.stop();
            return;
        }
        finish();
    });
}

int CameraIdleWatch::graceMs() const
{
    // Takes three update intervals of an IP camera, or three of 500 ms for other cameras, but at
    // least 1500 ms: an interval of 1000 ms gives 3000, one of 200 ms gives 1500.
    auto* ipCamera = qobject_cast<AbstractIPCamera*>(m_camera.data());
    const int poll = ipCamera ? ipCamera->effectiveUpdateInterval() : 500;
    return qMax(MinGraceMs, GracePolls * poll);
}

QString CameraIdleWatch::stillCapturingMessage(const AbstractCamera* camera)
{
    if (!camera || camera->recordingState() == AbstractCamera::RS_Idle)
        return QString();
    return tr("The run is cancelled, but the camera is still recording. Stop it on the camera or with the "
              "recording button.");
}

QString CameraIdleWatch::stopFailedMessage(const QString& reason)
{
    const QString text = tr("The run is cancelled, but the camera may still be recording: the stop sent to it "
                            "failed. Stop it on the camera or with the recording button.");
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

QString CameraIdleWatch::startUnansweredMessage()
{
    return tr("The run is cancelled while the camera had not yet answered the start of its recording: it may be "
              "recording. Stop it on the camera or with the recording button.");
}

QString CameraIdleWatch::stillCapturingTitle()
{
    return tr("Still recording");
}

void CameraIdleWatch::shutterAnswered()
{
    if (m_done || m_sawBusy)
        return;
    if (m_camera && m_camera->recordingState() != AbstractCamera::RS_Idle) {
        m_sawBusy = true;
        return;
    }
    m_grace.start(graceMs());
}

void CameraIdleWatch::stop()
{
    m_done = true;
    m_grace.stop();
    if (m_camera)
        disconnect(m_camera, nullptr, this, nullptr);
}

void CameraIdleWatch::finish()
{
    if (m_done)
        return;
    // Must come before the signal: it sets m_done, so a slot that leads back here cannot make
    // idle() go out twice.
    stop();
    emit idle();
}
