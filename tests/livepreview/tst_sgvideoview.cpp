#include "testcamera.h"

#include "livepreview/abstractlivestreamdecoder.h"
#include "livepreview/sgvideoview.h"
#include "livepreview/videoframenode.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>

namespace {

class ViewCamera : public TestCamera
{
public:
    ViewCamera() : TestCamera(QStringLiteral("View"), CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4) {}
    void setDecoder(AbstractLiveStreamDecoder* decoder) { setLiveStreamDecoder(decoder); }
};

// A decoder whose queue the test fills by hand.
class QueueOnlyDecoder : public AbstractLiveStreamDecoder
{
public:
    QueueOnlyDecoder() : AbstractLiveStreamDecoder(nullptr) {}
    void startDecoding() override {}
    void stopDecoding() override {}
};

const QColor palette[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::white, Qt::gray};

// A live picture of one colour, as the decoder hands it over.
AbstractLiveStreamDecoder::FramePointer livePicture(const QSize& size, const QColor& colour)
{
    AbstractLiveStreamDecoder::FramePointer frame(new DecodedVideoFrame);
    frame->image = QImage(size, QImage::Format_RGB32);
    frame->image.fill(colour);
    frame->frameRate = 30;
    frame->liveSource = true;
    return frame;
}

// A video item of its own camera and hand-filled decoder in a shown window.
struct ShownView
{
    QQuickWindow window;
    SGVideoView* view = nullptr;
    ViewCamera camera;
    QueueOnlyDecoder decoder;

    ShownView(const QColor& background, const QSizeF& viewSize)
    {
        window.setColor(background);
        window.resize(64, 64);
        view = new SGVideoView(window.contentItem());
        view->setSize(viewSize);
        camera.setDecoder(&decoder);
        view->set_camera(&camera);
    }
};

} // namespace

// The video item under a late repaint: no paint timer runs, the test decides
// how many pictures arrive between two paints.
class TestSGVideoView : public QObject
{
    Q_OBJECT

    QQuickWindow* m_window = nullptr;
    SGVideoView* m_view = nullptr;
    ViewCamera m_camera;
    QueueOnlyDecoder m_decoder;
    int m_next = 0;

    AbstractLiveStreamDecoder::FramePointer queue(bool live)
    {
        AbstractLiveStreamDecoder::FramePointer frame(new DecodedVideoFrame);
        frame->image = QImage(64, 64, QImage::Format_RGB888);
        frame->image.fill(palette[m_next++ % 8]);
        frame->frameRate = 30;
        frame->liveSource = live;
        m_decoder.queueFrame(frame);
        return frame;
    }

    // One paint of the window, waited for by its frame swap.
    bool paint()
    {
        QSignalSpy swapped(m_window, &QQuickWindow::frameSwapped);
        m_view->update();
        return swapped.wait(TestTime::ms(5000));
    }

    QColor shown() const
    {
        const QImage shot = m_window->screen()->grabWindow(m_window->winId()).toImage();
        return QColor(shot.pixel(m_view->mapToScene(QPointF(32, 32)).toPoint()));
    }

    int queued()
    {
        QMutexLocker lock(&m_decoder.queueMutex());
        return m_decoder.frameQueue().size();
    }

private slots:
    void initTestCase()
    {
        m_camera.setDecoder(&m_decoder);
        m_window = new QQuickWindow;
        // Unlike any picture's colour.
        m_window->setColor(Qt::black);
        m_window->resize(64, 64);
        m_view = new SGVideoView(m_window->contentItem());
        m_view->setSize(QSizeF(64, 64));
        m_view->set_camera(&m_camera);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase() { delete m_window; }

    // Before its first picture the item is a black box, not the window's
    // background.
    void blackUntilTheFirstPicture()
    {
        ShownView shown(Qt::white, QSizeF(48, 48));
        QQuickWindow& window = shown.window;
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!swapped.isEmpty());
        const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        QCOMPARE(QColor(shot.pixel(24, 24)), QColor(Qt::black));
        QCOMPARE(QColor(shot.pixel(56, 56)), QColor(Qt::white));
    }

    void init()
    {
        QMutexLocker lock(&m_decoder.queueMutex());
        m_decoder.frameQueue().clear();
    }

    void liveStreamShowsTheNewestPictureAfterALatePaint()
    {
        QList<AbstractLiveStreamDecoder::FramePointer> older;
        for (int i = 0; i < 4; ++i)
            older << queue(true);
        const AbstractLiveStreamDecoder::FramePointer newest = queue(true);
        QVERIFY(paint());
        QCOMPARE(queued(), 0);
        QCOMPARE(shown(), QColor(newest->image.pixel(0, 0)));
        // The dropped pictures go back to the decoder for reuse.
        for (const auto& frame : qAsConst(older))
            QVERIFY(m_decoder.sparePool().contains(frame));
    }

    void liveStreamBuildsNoBacklogWhenPaintsFallBehind()
    {
        // Two pictures arrive for every paint, as under a repaint timer that
        // ticks at half the stream's rate: nothing stays waiting.
        for (int round = 0; round < 6; ++round) {
            queue(true);
            const AbstractLiveStreamDecoder::FramePointer newest = queue(true);
            QVERIFY(paint());
            QCOMPARE(queued(), 0);
            QCOMPARE(shown(), QColor(newest->image.pixel(0, 0)));
        }
        QVERIFY(m_decoder.sparePool().size() <= AbstractLiveStreamDecoder::maxPooledFrames);
    }

    // The decoder's own pictures (32-bit RGB) replace each other on one
    // texture while their size stays and get a new one when it changes: each
    // paint shows the newest picture, in its colours, fitted to its size.
    void decodedPicturesShowInTheirColoursAndSize_data()
    {
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::newRow("same size") << QList<QSize>{{64, 64}, {64, 64}, {64, 64}};
        QTest::newRow("size changes") << QList<QSize>{{64, 64}, {32, 64}, {32, 64}, {64, 32}, {64, 64}};
    }

    void decodedPicturesShowInTheirColoursAndSize()
    {
        QFETCH(QList<QSize>, sizes);
        for (const QSize& size : sizes) {
            const QColor colour = palette[m_next++ % 8];
            const AbstractLiveStreamDecoder::FramePointer frame = livePicture(size, colour);
            m_decoder.queueFrame(frame);
            QVERIFY(paint());
            const QImage shot = m_window->screen()->grabWindow(m_window->winId()).toImage();
            const auto at = [&](int x, int y) {
                return QColor(shot.pixel(m_view->mapToScene(QPointF(x, y)).toPoint()));
            };
            QCOMPARE(at(32, 32), colour);
            // A picture narrower or flatter than the item leaves its sides bare.
            QCOMPARE(at(2, 32) == colour, size.width() == 64);
            QCOMPARE(at(32, 2) == colour, size.height() == 64);
        }
    }

    // Once the stream flows the texture is readied at the item's size before
    // the first picture; pictures that fit are drawn from its corner. Each
    // still shows in its colour up to its right and bottom edges (linear
    // filtering reads past a scaled picture's edges, where another
    // picture's pixels may still be), and a larger picture gets storage of
    // its own size.
    void readiedTextureShowsEachPictureToItsEdges()
    {
        ShownView shown(Qt::black, QSizeF(64, 64));
        QQuickWindow& window = shown.window;
        SGVideoView* view = shown.view;
        QueueOnlyDecoder& decoder = shown.decoder;
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!swapped.isEmpty());
        // The item paints by itself when the stream starts to flow.
        swapped.clear();
        decoder.update_decodingState(AbstractLiveStreamDecoder::DS_Decoding);
        QVERIFY(view->decoding());
        QVERIFY(swapped.wait(TestTime::ms(5000)));

        const QList<QSize> sizes{{32, 32}, {64, 64}, {16, 16}, {64, 32}, {16, 64}, {96, 96}, {24, 24}};
        for (const QSize& size : sizes) {
            const QColor colour = palette[m_next++ % 8];
            const AbstractLiveStreamDecoder::FramePointer frame = livePicture(size, colour);
            decoder.queueFrame(frame);
            swapped.clear();
            view->update();
            QVERIFY(swapped.wait(TestTime::ms(5000)));
            const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
            const QRectF drawn = VideoFrameNode::fittedRect(size, view->size());
            const int right = int(drawn.right()) - 1;
            const int bottom = int(drawn.bottom()) - 1;
            const auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
            QCOMPARE(at(32, 32), colour);
            QCOMPARE(at(right, 32), colour);
            QCOMPARE(at(32, bottom), colour);
            QCOMPARE(at(right, bottom), colour);
            QCOMPARE(at(2, 32) == colour, drawn.left() < 1);
            QCOMPARE(at(32, 2) == colour, drawn.top() < 1);
        }
    }

    // While a stream flows and its first picture has not come, the window
    // draws a frame at each repaint tick, so that the frame of that picture
    // is drawn like every later one; it stops once a picture is shown and
    // when the stream stops, and starts again for the next stream.
    void windowKeepsDrawingUntilTheFirstPicture()
    {
        ShownView shown(Qt::black, QSizeF(64, 64));
        QQuickWindow& window = shown.window;
        SGVideoView* view = shown.view;
        QueueOnlyDecoder& decoder = shown.decoder;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->set_videoActive(true);
        // Counted where the signal comes, on the render thread of the
        // threaded loop: a signal spy there would be filled and cleared from
        // two threads.
        std::atomic<int> swapped{0};
        connect(&window, &QQuickWindow::frameSwapped, &window, [&swapped] { ++swapped; }, Qt::DirectConnection);
        std::atomic_bool pictureShown{false};
        connect(view, &SGVideoView::frameShown, &window, [&pictureShown] { pictureShown = true; }, Qt::DirectConnection);
        // Ten repaint ticks without a frame: a window that draws at each tick
        // has none. A frame asked for just before may still reach the screen
        // late on a loaded machine under the sanitizers, so the window is
        // given some seconds to fall quiet; it must then stay so for ten ticks.
        const int quiet = 10 * view->repaintInterval();
        const auto drawsNothing = [&] {
            QElapsedTimer clock;
            clock.start();
            do {
                swapped = 0;
                QTest::qWait(quiet);
                if (swapped == 0)
                    return true;
            } while (clock.elapsed() < 10000);
            return false;
        };
        QVERIFY(drawsNothing());

        for (int stream = 0; stream < 2; ++stream) {
            decoder.update_decodingState(AbstractLiveStreamDecoder::DS_Decoding);
            QTRY_VERIFY(swapped >= 4);
            if (stream == 0) {
                decoder.queueFrame(livePicture(QSize(64, 64), palette[m_next++ % 8]));
                view->update();
                // The render thread may take its time to show it; the
                // drawing stops from then on.
                QTRY_VERIFY_WITH_TIMEOUT(pictureShown, 10000);
                QVERIFY(drawsNothing());
            }
            decoder.update_decodingState(AbstractLiveStreamDecoder::DS_Idle);
            QVERIFY(drawsNothing());
        }
    }

    // Nearest filtering gives the same picture only where each texture pixel
    // lands on one whole device pixel; anywhere else it would make the
    // picture blocky or shift it, so linear filtering stays.
    void nearestFilteringOnlyWhenDrawnOneToOne_data()
    {
        QTest::addColumn<QSize>("texture");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QTransform>("toDevice");
        QTest::addColumn<bool>("oneToOne");
        const QSize picture(848, 480);
        QTest::newRow("same size at the origin") << picture << QRectF(0, 0, 848, 480) << QTransform() << true;
        QTest::newRow("moved by whole pixels")
            << picture << QRectF(4, 120, 848, 480) << QTransform::fromTranslate(10, 20) << true;
        QTest::newRow("half a pixel off") << picture << QRectF(0.5, 120, 848, 480) << QTransform() << false;
        QTest::newRow("item at a fractional place")
            << picture << QRectF(0, 0, 848, 480) << QTransform::fromTranslate(0, 7.25) << false;
        QTest::newRow("scaled up to the box") << picture << QRectF(4, 0, 1272, 720) << QTransform() << false;
        QTest::newRow("scaled down") << picture << QRectF(0, 0, 424, 240) << QTransform() << false;
        QTest::newRow("device pixel ratio 2")
            << picture << QRectF(0, 0, 424, 240) << QTransform::fromScale(2, 2) << true;
        QTest::newRow("fractional device pixel ratio")
            << picture << QRectF(0, 0, 848, 480) << QTransform::fromScale(1.25, 1.25) << false;
        QTest::newRow("picture size changed, not refitted yet")
            << QSize(640, 360) << QRectF(0, 0, 848, 480) << QTransform() << false;
        QTest::newRow("rotated") << QSize(480, 480) << QRectF(0, 0, 480, 480) << QTransform().rotate(90) << false;
        QTest::newRow("no texture") << QSize() << QRectF(0, 0, 848, 480) << QTransform() << false;
    }

    void nearestFilteringOnlyWhenDrawnOneToOne()
    {
        QFETCH(QSize, texture);
        QFETCH(QRectF, rect);
        QFETCH(QTransform, toDevice);
        QFETCH(bool, oneToOne);
        QCOMPARE(VideoFrameNode::drawnOneToOne(texture, rect, toDevice), oneToOne);
    }

    // The repaint timer paints only when a picture waits: a paint that
    // changes nothing holds the OpenGL render thread for the rest of a
    // display refresh, and the next live picture would wait for it.
    void repaintTimerPaintsOnlyWaitingPictures()
    {
        QSignalSpy synchronised(m_window, &QQuickWindow::beforeSynchronizing);
        m_view->set_videoActive(true);
        QTest::qWait(6 * m_view->repaintInterval());
        QCOMPARE(synchronised.count(), 0);
        // A file's pictures are painted by the timer alone, one a tick.
        queue(false);
        const AbstractLiveStreamDecoder::FramePointer last = queue(false);
        QTRY_COMPARE(queued(), 0);
        QTRY_COMPARE(shown(), QColor(last->image.pixel(0, 0)));
        m_view->set_videoActive(false);
    }

    void fileStillPlaysEveryPictureInOrder()
    {
        QList<AbstractLiveStreamDecoder::FramePointer> frames;
        for (int i = 0; i < 3; ++i)
            frames << queue(false);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(paint());
            QCOMPARE(queued(), 2 - i);
            QCOMPARE(shown(), QColor(frames[i]->image.pixel(0, 0)));
        }
        // With nothing queued the last picture stays.
        QVERIFY(paint());
        QCOMPARE(shown(), QColor(frames.last()->image.pixel(0, 0)));
    }
};

QTEST_MAIN(TestSGVideoView)
#include "tst_sgvideoview.moc"
