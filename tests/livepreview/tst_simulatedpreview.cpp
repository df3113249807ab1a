/*
 * Runs a camera driver against an in-process simulator over loopback and checks its live preview
 * twice, once through the controller object and once through the QML page. initTestCase starts the
 * simulator first and then connects the one camera that the cases share, because the camera takes
 * its ports from the running simulator. Picture is judged by draining the decoder's queue and by
 * grabbing the screen, sound by a fake audio output, and the end of a stream by what the simulator
 * reports.
 */
#include "hero4rig.h"
#include "quickpagetest.h"

#include "livepreview/ffmpegavdecoder.h"
#include "livepreview/qmllivepreviewhelperobject.h"
#include "livepreview/sgvideoview.h"

#include "livepreviewfixtures.h"

#include <QQmlComponent>
#include <QRandomGenerator>
#include <QScreen>
#include <QSet>
#include <QTcpSocket>

#include <memory>

using namespace QuickPageTest;
using namespace livepreviewtest;

namespace {

// On loopback the simulator holds the keep-alive port itself, so its stream
// goes to a port of its own, which this camera's decoder reads.
class LoopbackCamera : public GoProHero4Camera
{
public:
    explicit LoopbackCamera(quint16 streamPort)
        : GoProHero4Camera(QStringLiteral("cam"), CameraModel::GoPro_Hero_4, nullptr), m_streamPort(streamPort)
    {
    }

    QString livePreviewUrl() override
    {
        // This port has to equal the simulator's streamTargetPort, or the decoder listens where
        // nothing is sent.
        return QStringLiteral("udp://127.0.0.1:%1?fifo_size=10000").arg(m_streamPort);
    }

private:
    quint16 m_streamPort;
};

quint16 freeUdpPort()
{
    // Binding to port 0 lets the system pick an unused port. The probe closes on return, which
    // releases that port for the decoder.
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

} // namespace

// The preview of a simulated camera through its page controller and its
// page: picture and sound arrive, and stop, restart and a lost stream work.
class TestSimulatedPreview : public QObject
{
    Q_OBJECT

    CameraSimulator m_sim;
    std::unique_ptr<LoopbackCamera> m_camera;
    MainWindow m_main;
    // Guarded pointers, because an output dies with its parent; its entry then reads as null
    // instead of dangling.
    QList<QPointer<FakeAudioOutput>> m_outputs;

    // Takes the queued frames off the camera's decoder, as the video item would.
    int takeFrames()
    {
        AbstractLiveStreamDecoder* decoder = m_camera->liveStreamDecoder();
        if (!decoder)
            return 0;
        // Counting and clearing share one lock, so a frame queued between the two steps cannot
        // vanish uncounted.
        QMutexLocker lock(&decoder->queueMutex());
        const int count = decoder->frameQueue().size();
        decoder->frameQueue().clear();
        return count;
    }

    // Each poll empties the queue and adds to seen, so the frames need not be queued together:
    // polls of 2, 0 and 3 satisfy framesArrive(5). A poll without a decoder adds 0, and the wait
    // goes on.
    bool framesArrive(int wanted)
    {
        int seen = 0;
        return waitUntil([&] { return (seen += takeFrames()) >= wanted; }, 20000);
    }

    // The simulated camera stops sending, as a camera does that loses its
    // stream; the driver keeps its keep-alives going.
    void stopCameraStream()
    {
        QTcpSocket socket;
        socket.connectToHost(m_sim.address(), m_sim.httpPort());
        QVERIFY(socket.waitForConnected(TestTime::ms(5000)));
        socket.write("GET /gp/gpControl/execute?p1=gpStream&c1=stop HTTP/1.0\r\n\r\n");
        // write() only buffers the request. The event loop that runs during this wait sends it, so
        // the socket has to live until here.
        QTRY_VERIFY(!m_sim.streamRequested());
    }

    QQuickItem* openPage()
    {
        QQmlComponent component(m_main.engine, QUrl(QStringLiteral("qrc:/qml/LivePreviewPage.qml")));
        // The camera is passed as an initial property so that the page's bindings already find it
        // when they first run. The page gets a visual parent but no owner, so the caller deletes
        // it.
        auto* page = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("camera"), QVariant::fromValue<QObject*>(m_camera.get())}}));
        if (!page) {
            qWarning() << component.errors();
            return nullptr;
        }
        page->setParentItem(m_main.window->contentItem());
        page->setSize(QSizeF(m_main.window->width(), m_main.window->height()));
        // Keeps the page above the application's own content in the same window, for the clicks as
        // well as for the screen grab.
        page->setZ(1000);
        return page;
    }

    // Distinct colours inside the video item: the test pattern has many, an
    // empty or frozen-black item has one.
    int coloursShown(SGVideoView* view)
    {
        // Scene coordinates index the grabbed image directly, so one scene unit has to be one
        // pixel of the grab.
        const QImage shot = m_main.window->screen()->grabWindow(m_main.window->winId()).toImage();
        const QRectF area = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
        QSet<QRgb> colours;
        for (int y = int(area.top()) + 2; y < int(area.bottom()) - 2; y += 7) {
            for (int x = int(area.left()) + 2; x < int(area.right()) - 2; x += 7)
                colours.insert(shot.pixel(x, y));
        }
        return colours.size();
    }

private slots:
    void initTestCase()
    {
        if (!haveFfmpeg())
            QSKIP("the ffmpeg command-line tool is not installed");
        // Installed before the first preview, so no decoder opens a real sound device. The lambda
        // captures this, which is why cleanupTestCase takes the factory out again.
        FFMPEGAVDecoder::setAudioOutputFactory([this](QObject* parent) {
            auto* output = new FakeAudioOutput(parent);
            m_outputs << output;
            return output;
        });
        QVERIFY(m_main.open());

        // The simulator and the camera must be given the same number, so it is chosen before
        // either exists.
        const quint16 streamPort = freeUdpPort();
        CameraSimulator::Options options;
        options.selfDescriptionFile = Hero4Rig::small();
        options.streamTargetPort = streamPort;
        QString error;
        QVERIFY2(m_sim.start(options, &error), qPrintable(error));
        m_camera = std::make_unique<LoopbackCamera>(streamPort);
        m_camera->update_isTemporaryCamera(true);
        m_camera->update_ip(m_sim.address().toString());
        m_camera->update_cameraPort(m_sim.httpPort());
        m_camera->update_previewPort(m_sim.keepAlivePort());
        m_camera->update_pairingPort(m_sim.httpsPort());
        m_camera->update_powerOnPort(m_sim.wolPort());
        m_camera->connectToCamera();
        QTRY_COMPARE_WITH_TIMEOUT(m_camera->connectionState(), AbstractCamera::CS_Connected, 10000);
    }

    void cleanup()
    {
        // A failed case leaves no preview running for the next one.
        m_camera->stopLivePreview([](AppConstants::CommandResult, const QString&, const QByteArray&) {});
        // The stop request travels over the network, so the next case may begin only once the
        // simulator has seen it.
        QTRY_VERIFY(!m_sim.streamRequested());
    }

    void cleanupTestCase()
    {
        m_camera.reset();
        FFMPEGAVDecoder::setAudioOutputFactory({});
    }

    void controllerStartsStopsAndRestartsAHundredTimes()
    {
        QmlLivePreviewHelperObject helper;
        helper.set_camera(m_camera.get());
        helper.startLivePreview();
        QVERIFY(framesArrive(5));

        // A fixed seed gives the same sequence of pauses, 0 to 19 ms and 0 to 29 ms, on each run.
        QRandomGenerator random(11);
        // Rotates through stop and start back to back, restart, and stop and start with a pause.
        // The last round is i = 99, and 99 % 3 = 0, so the loop ends with a start and the preview
        // must be active afterwards.
        for (int i = 0; i < 100; ++i) {
            switch (i % 3) {
            case 0:
                helper.stopLivePreview();
                helper.startLivePreview();
                break;
            case 1:
                helper.restartLivePreview();
                break;
            default:
                helper.stopLivePreview();
                QTest::qWait(int(random.bounded(20)));
                helper.startLivePreview();
                break;
            }
            QTest::qWait(int(random.bounded(30)));
        }
        QVERIFY(m_camera->livePreviewActive());
        QVERIFY(framesArrive(5));
        QVERIFY(m_sim.streamRequested());

        helper.stopLivePreview();
        // The decoder has to be gone as soon as stopLivePreview returns; only the simulator's side
        // is waited for.
        QVERIFY(!m_camera->liveStreamDecoder());
        QTRY_VERIFY(!m_sim.streamRequested());
    }

    void pageShowsPictureAndRestartsALostStream()
    {
        QQuickItem* page = openPage();
        QVERIFY(page);
        auto* view = qobject_cast<SGVideoView*>(findItem(page, QStringLiteral("videoView")));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->decoding(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(coloursShown(view) > 20, 20000);
        QCOMPARE(view->repaintInterval(), 33);
        QVERIFY(!findItem(page, QStringLiteral("restartButton")));
        // The newest output belongs to the preview this page has just started; earlier entries
        // come from other previews.
        FakeAudioOutput* output = m_outputs.last();
        QVERIFY(output);
        QTRY_VERIFY_WITH_TIMEOUT(output->starts > 0, 20000);

        stopCameraStream();
        QTRY_VERIFY_WITH_TIMEOUT(findItem(page, QStringLiteral("restartButton")), 15000);
        QVERIFY(!view->decoding());
        click(findItem(page, QStringLiteral("restartButton")));
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.streamRequested(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(view->decoding(), 20000);
        QVERIFY(!findItem(page, QStringLiteral("restartButton")));
        QVERIFY(framesArrive(5));

        // Deleting the page must end the preview by itself, without a call to stop it.
        delete page;
        QVERIFY(!m_camera->livePreviewActive());
        QTRY_VERIFY(!m_sim.streamRequested());
    }
};

QTEST_MAIN(TestSimulatedPreview)
#include "tst_simulatedpreview.moc"
