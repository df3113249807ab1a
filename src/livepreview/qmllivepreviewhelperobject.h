#pragma once

#include "qmlmodels/abstractqmlhelper.h"

class AbstractCamera;

// The controller of the live preview page: starts and stops the camera's
// preview with a local decoder and sends record, stop and tag.
class QmlLivePreviewHelperObject : public AbstractQmlHelper
{
    Q_OBJECT
    Q_PROPERTY(AbstractCamera* camera READ camera WRITE set_camera NOTIFY cameraChanged)
    // Why the camera did not start the preview; empty while it runs or starts.
    Q_PROPERTY(QString startProblem READ startProblem NOTIFY startProblemChanged)
public:
    explicit QmlLivePreviewHelperObject(QObject* parent = nullptr);

    AbstractCamera* camera() const { return m_camera; }
    QString startProblem() const { return m_startProblem; }

    Q_INVOKABLE void startLivePreview();
    Q_INVOKABLE void stopLivePreview();
    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void stopRecording();
    Q_INVOKABLE void tagMoment();
    // Stops the preview and starts it again shortly after the camera answered.
    Q_INVOKABLE void restartLivePreview();

signals:
    void cameraChanged(AbstractCamera* camera);
    void startProblemChanged(QString startProblem);

public slots:
    bool set_camera(AbstractCamera* camera);
    bool update_startProblem(const QString& startProblem);

private slots:
    void fillMenus() override;

private:
    AbstractCamera* m_camera = nullptr;
    QString m_startProblem;
};
