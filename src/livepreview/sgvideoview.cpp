#include "livepreview/sgvideoview.h"

#include "camera/abstractcamera.h"
#include "livepreview/videoframenode.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTransform>

#include <algorithm>

SGVideoView::SGVideoView(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    m_repaintTimer.setInterval(repaintIntervalFor(m_frameRate));
    connect(this, &SGVideoView::videoActiveChanged, this, [this](bool active) {
        if (active)
            m_repaintTimer.start(repaintIntervalFor(m_frameRate));
        else
            m_repaintTimer.stop();
    });
    connect(this, &SGVideoView::frameRateChanged, this, [this](int rate) {
        const bool running = m_repaintTimer.isActive();
        m_repaintTimer.setInterval(repaintIntervalFor(rate));
        if (running)
            m_repaintTimer.start();
    });
    // Only when a picture waits: on the threaded render loop a paint that
    // changes nothing makes the render thread sleep out the rest of a
    // display refresh (16 ms), and a live picture arriving meanwhile waited
    // for it. Live pictures ask for their own paint as they arrive.
    connect(&m_repaintTimer, &QTimer::timeout, this, [this] {
        if (pictureWaiting())
            update();
        else if (m_awaitingPicture && m_awaitingSince.elapsed() < keepDrawingForFirstPictureMs && window())
            window()->update(); // renders and swaps a whole frame (see followState)
    });
    connect(this, &SGVideoView::cameraChanged, this, [this](AbstractCamera* camera) {
        m_guardedCamera = camera;
        attachDecoder();
    });
}

SGVideoView::~SGVideoView() = default;

int SGVideoView::repaintIntervalFor(int frameRate)
{
    return std::clamp(1000 / std::max(1, frameRate), 10, 100);
}

void SGVideoView::preferPromptRepaints()
{
    if (qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME") || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const QString backend = QQuickWindow::sceneGraphBackend();
    if (!backend.isEmpty() && backend != QLatin1String("opengl"))
        return;
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
}

bool SGVideoView::set_videoActive(bool videoActive)
{
    if (m_videoActive == videoActive)
        return false;
    m_videoActive = videoActive;
    emit videoActiveChanged(videoActive);
    return true;
}

bool SGVideoView::set_frameRate(int frameRate)
{
    if (m_frameRate == frameRate)
        return false;
    m_frameRate = frameRate;
    emit frameRateChanged(frameRate);
    return true;
}

bool SGVideoView::set_camera(AbstractCamera* camera)
{
    if (m_camera == camera)
        return false;
    m_camera = camera;
    emit cameraChanged(camera);
    return true;
}

bool SGVideoView::update_decoding(bool decoding)
{
    if (m_decoding == decoding)
        return false;
    m_decoding = decoding;
    emit decodingChanged(decoding);
    return true;
}

bool SGVideoView::update_streamLost(bool streamLost)
{
    if (m_streamLost == streamLost)
        return false;
    m_streamLost = streamLost;
    emit streamLostChanged(streamLost);
    return true;
}

bool SGVideoView::update_soundProblem(const QString& soundProblem)
{
    if (m_soundProblem == soundProblem)
        return false;
    m_soundProblem = soundProblem;
    emit soundProblemChanged(soundProblem);
    return true;
}

void SGVideoView::followState(AbstractLiveStreamDecoder::DecodingState state)
{
    // The stream's data flows: the next paint readies the texture. Until
    // its first picture the window draws a frame at each repaint tick (the
    // same picture, or black): the first frame after the window sat idle
    // found the display server, the rasteriser and the render thread cold
    // (2 to 10 ms more to the screen for the picture a user waits for most,
    // with Mesa's llvmpipe on X11); a frame drawn a frame time before is
    // like every later one. Bounded, for a stream that sends no picture.
    if (update_decoding(state == AbstractLiveStreamDecoder::DS_Decoding) && m_decoding) {
        m_awaitingSince.start();
        m_awaitingPicture = true;
        update();
    }
    if (!m_decoding)
        m_awaitingPicture = false;
    update_streamLost(state == AbstractLiveStreamDecoder::DS_StreamLost);
}

void SGVideoView::attachDecoder()
{
    AbstractLiveStreamDecoder* decoder = m_guardedCamera ? m_guardedCamera->liveStreamDecoder() : nullptr;
    if (!decoder || decoder == m_decoder)
        return;
    connect(decoder, &AbstractLiveStreamDecoder::decodingStateChanged, this, &SGVideoView::followState);
    // A live picture is painted when it arrives, not up to a repaint later.
    connect(decoder, &AbstractLiveStreamDecoder::liveFrameQueued, this, [this] {
        if (m_videoActive)
            update();
    });
    connect(decoder, &AbstractLiveStreamDecoder::soundProblemChanged, this, &SGVideoView::update_soundProblem);
    m_decoder = decoder;
    followState(decoder->decodingState());
    update_soundProblem(decoder->soundProblem());
}

bool SGVideoView::pictureWaiting()
{
    AbstractLiveStreamDecoder* decoder = m_guardedCamera ? m_guardedCamera->liveStreamDecoder() : nullptr;
    if (!decoder)
        return false;
    QMutexLocker queueLock(&decoder->queueMutex());
    return !decoder->frameQueue().isEmpty();
}

void SGVideoView::geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    // The picture is refitted to the new size, also while no picture comes.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

AbstractLiveStreamDecoder::FramePointer SGVideoView::takeNextFrame()
{
    AbstractLiveStreamDecoder* decoder = m_guardedCamera ? m_guardedCamera->liveStreamDecoder() : nullptr;
    if (!decoder)
        return m_currentFrame;
    QMutexLocker queueLock(&decoder->queueMutex());
    QList<AbstractLiveStreamDecoder::FramePointer>& queue = decoder->frameQueue();
    if (queue.isEmpty())
        return m_currentFrame;
    // A live stream does not wait for the screen: showing the oldest picture
    // of several would keep the picture behind for good after one late paint.
    // A file waits for its reader, so it still plays every picture.
    const bool live = queue.constLast() && queue.constLast()->liveSource;
    AbstractLiveStreamDecoder::FramePointer frame = live ? queue.takeLast() : queue.takeFirst();
    QList<AbstractLiveStreamDecoder::FramePointer> replaced;
    if (live)
        replaced.swap(queue);
    if (m_currentFrame && m_currentFrame != frame)
        replaced.append(m_currentFrame);
    if (!replaced.isEmpty()) {
        QMutexLocker poolLock(&decoder->poolMutex());
        for (const AbstractLiveStreamDecoder::FramePointer& old : qAsConst(replaced)) {
            if (decoder->sparePool().size() >= AbstractLiveStreamDecoder::maxPooledFrames)
                break;
            if (old && old != frame)
                decoder->sparePool().append(old);
        }
    }
    queueLock.unlock();
    if (!frame)
        return m_currentFrame;
    if (frame->frameRate != m_frameRate)
        set_frameRate(frame->frameRate);
    return frame;
}

QSGNode* SGVideoView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    if (!m_decoder)
        attachDecoder();
    const AbstractLiveStreamDecoder::FramePointer frame = takeNextFrame();
    auto* node = static_cast<VideoFrameNode*>(oldNode);
    const QSizeF box = boundingRect().size();
    if (!node) {
        node = new VideoFrameNode;
        // Black until the first picture; a texture node without a texture
        // would crash the software renderer.
        node->showBlank(window(), box);
    }
    // A frame already on its texture is only refitted, not uploaded again.
    const bool newPicture = frame && frame != m_currentFrame;
    if (frame && (newPicture || !node->showsPicture()))
        node->showImage(window(), frame->image, box);
    else
        node->fitInto(box);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize shownAt = (box * ratio).toSize();
    if (m_decoding && !node->showsPicture())
        node->readyFor(window(), shownAt);
    node->filterFor(itemTransform(nullptr, nullptr) * QTransform::fromScale(ratio, ratio));
    if (m_decoder)
        m_decoder->setExpectedPictureSize(shownAt);
    m_currentFrame = frame;
    if (newPicture) {
        m_awaitingPicture = false;
        emit frameShown(frame->timestamp);
    }
    return node;
}
