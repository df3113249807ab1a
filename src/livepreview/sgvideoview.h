#pragma once

#include "livepreview/abstractlivestreamdecoder.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>

#include <atomic>

class AbstractCamera;

// The live picture of a camera's preview. Each repaint takes the next frame
// of the camera's decoder queue (for a live stream the newest, dropping the
// older ones) and draws it through VideoFrameNode.
class SGVideoView : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool videoActive READ videoActive WRITE set_videoActive NOTIFY videoActiveChanged)
    Q_PROPERTY(int frameRate READ frameRate WRITE set_frameRate NOTIFY frameRateChanged)
    Q_PROPERTY(AbstractCamera* camera READ camera WRITE set_camera NOTIFY cameraChanged)
    Q_PROPERTY(bool decoding READ decoding NOTIFY decodingChanged)
    Q_PROPERTY(bool streamLost READ streamLost NOTIFY streamLostChanged)
    // The decoder's reason for a preview without sound; empty while it plays.
    Q_PROPERTY(QString soundProblem READ soundProblem NOTIFY soundProblemChanged)
public:
    explicit SGVideoView(QQuickItem* parent = nullptr);
    ~SGVideoView() override;

    bool videoActive() const { return m_videoActive; }
    int frameRate() const { return m_frameRate; }
    AbstractCamera* camera() const { return m_camera; }
    bool decoding() const { return m_decoding; }
    bool streamLost() const { return m_streamLost; }
    QString soundProblem() const { return m_soundProblem; }
    // Milliseconds between repaints: one frame time, bounded.
    int repaintInterval() const { return m_repaintTimer.interval(); }
    static int repaintIntervalFor(int frameRate);
    // How long the window keeps drawing while a flowing stream's first
    // picture has not come (see followState).
    static constexpr int keepDrawingForFirstPictureMs = 3000;
    // Called once the application object exists and before any window
    // shows. On X11 with OpenGL a repaint asked for waits 5 ms for more
    // requests to join it, by Qt's default; a live picture then reaches the
    // screen 5 ms later than needed. The wait is dropped there, unless the
    // user chose one (QT_QPA_UPDATE_IDLE_TIME). The threaded render loop
    // paces animations by itself; the software renderer and the offscreen
    // platform keep the wait, which is what paces their animations.
    static void preferPromptRepaints();

signals:
    void videoActiveChanged(bool videoActive);
    void frameRateChanged(int frameRate);
    void cameraChanged(AbstractCamera* camera);
    void decodingChanged(bool decoding);
    void streamLostChanged(bool streamLost);
    void soundProblemChanged(QString soundProblem);
    // Emitted on the render thread, while the scene graph synchronises, when
    // a new picture (by its stream time) went onto the item's texture; it
    // reaches the screen with the window's next frame swap.
    void frameShown(double timestamp);

public slots:
    bool set_videoActive(bool videoActive);
    bool set_frameRate(int frameRate);
    bool set_camera(AbstractCamera* camera);
    bool update_decoding(bool decoding);
    bool update_streamLost(bool streamLost);
    bool update_soundProblem(const QString& soundProblem);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void attachDecoder();
    void followState(AbstractLiveStreamDecoder::DecodingState state);
    AbstractLiveStreamDecoder::FramePointer takeNextFrame();
    bool pictureWaiting();

    bool m_videoActive = false;
    int m_frameRate = 30;
    AbstractCamera* m_camera = nullptr;
    bool m_decoding = false;
    bool m_streamLost = false;
    QString m_soundProblem;
    QTimer m_repaintTimer;
    QPointer<AbstractCamera> m_guardedCamera;
    QPointer<AbstractLiveStreamDecoder> m_decoder;
    AbstractLiveStreamDecoder::FramePointer m_currentFrame;
    // Set when the stream starts to flow, cleared on the render thread when
    // the item shows a picture.
    std::atomic_bool m_awaitingPicture{false};
    QElapsedTimer m_awaitingSince;
};
