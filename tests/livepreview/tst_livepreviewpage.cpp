/*
 * Loads the live preview page from QML into the main window and checks what it shows and which
 * calls it sends to a test camera. The window, the camera and the decoder are members shared by
 * the tests, and initTestCase has to connect them before a page can be opened. A test opens its
 * own page with openPage, brings about a state through the camera or the decoder, looks items up
 * by object name and deletes the page at the end. Opening a page asks the camera for the preview
 * and deleting it asks for the stop, so tests that compare the recorded calls clear that list
 * first.
 */
#include "testcamera.h"
#include "quickpagetest.h"
#include "livepreviewfixtures.h"

#include "livepreview/ffmpegavdecoder.h"
#include "livepreview/ffmpeglivestreamdecoder.h"
#include "livepreview/sgvideoview.h"

#include <QQmlComponent>
#include <QScreen>
#include <QTemporaryDir>

using namespace QuickPageTest;

namespace {

// Keeps the callback the page passes with its start request, so that a test can answer that
// request itself, at the moment and with the result it needs.
class PreviewCamera : public TestCamera
{
public:
    PreviewCamera() : TestCamera(QStringLiteral("Preview"), CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4) {}
    void setDecoder(AbstractLiveStreamDecoder* decoder) { setLiveStreamDecoder(decoder); }
    void startLivePreview(const CommandCallback& callback, bool withDecoder) override
    {
        TestCamera::startLivePreview(callback, withDecoder);
        previewStarted = callback;
    }
    // Replaced by each start, so it belongs to the page that asked last; refusedStartIsShown
    // checks that it is set before calling it.
    CommandCallback previewStarted;
};

} // namespace

// The live preview page: its picture, its buttons and the camera calls they make.
class TestLivePreviewPage : public QObject
{
    Q_OBJECT

    MainWindow m_main;
    PreviewCamera m_camera;
    // It is given no source here: the tests put frames and states into it by hand. What one test
    // leaves in it is what the next one finds.
    FFMPEGLiveStreamDecoder m_decoder;

    // Returns null after printing the errors if the page cannot be made. Otherwise the caller owns
    // the page and deletes it, because setParentItem sets only the visual parent. The high z value
    // puts it above whatever else the window shows, and a height of twice the width leaves room
    // for a square video item.
    QQuickItem* openPage()
    {
        QQmlComponent component(m_main.engine, QUrl(QStringLiteral("qrc:/qml/LivePreviewPage.qml")));
        if (!component.isReady()) {
            qWarning() << component.errors();
            return nullptr;
        }
        // The camera is passed as an initial property, so the page's bindings find it when they
        // are first evaluated; set afterwards, they would first run without one.
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("camera"), QVariant::fromValue<QObject*>(&m_camera)}});
        if (!object)
            qWarning() << component.errors();
        auto* page = qobject_cast<QQuickItem*>(object);
        if (page) {
            page->setParentItem(m_main.window->contentItem());
            page->setSize(QSizeF(m_main.window->width(), 2 * m_main.window->width()));
            page->setZ(1000);
        }
        return page;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_main.open());

        m_camera.setCapabilities(true);
        // The decoder is in place before the camera counts as connected and before a page can ask
        // for it.
        m_camera.setDecoder(&m_decoder);
        m_camera.update_connectionState(AbstractCamera::CS_Connected);
    }

    // The frame is queued before the page exists, so the view has to pick up what is already
    // waiting. At 25 frames a second its repaint interval is 1000 / 25 = 40 ms.
    void videoItemPaintsTheQueuedFrame()
    {
        AbstractLiveStreamDecoder::FramePointer frame(new DecodedVideoFrame);
        frame->image = QImage(320, 180, QImage::Format_RGB888);
        frame->image.fill(QColor(255, 0, 0));
        frame->frameRate = 25;
        m_decoder.queueFrame(frame);

        QQuickItem* page = openPage();
        QVERIFY(page);
        auto* view = qobject_cast<SGVideoView*>(findItem(page, QStringLiteral("videoView")));
        QVERIFY(view);
        QTRY_COMPARE(view->frameRate(), 25);
        QCOMPARE(view->repaintInterval(), 40);
        QTRY_VERIFY(m_decoder.frameQueue().isEmpty());

        // The software scene graph gives QQuickWindow::grabWindow nothing
        // offscreen; the screen's grab shows what was drawn.
        QTest::qWait(100);
        const QImage shot = m_main.window->screen()->grabWindow(m_main.window->winId()).toImage();
        // In a square item 320 wide the 16:9 picture is 320 * 9 / 16 = 180 high, with a bar of 70
        // above and below. A point at half the height is therefore inside the picture, and one at
        // height 1 is in the upper bar. Scene coordinates serve as pixels of the grab, which holds
        // while one unit is one pixel.
        const QPointF centre = view->mapToScene(QPointF(view->width() / 8, view->height() / 2));
        QCOMPARE(QColor(shot.pixel(centre.toPoint())), QColor(255, 0, 0));
        // Fitted 16:9 into a square item: above the picture nothing is painted.
        QCOMPARE(view->width(), view->height());
        const QPointF above = view->mapToScene(QPointF(view->width() / 2, 1));
        QVERIFY(QColor(shot.pixel(above.toPoint())) != QColor(255, 0, 0));
        delete page;
    }

    void buttonsFollowRecordingAndSendCommands()
    {
        // Calls recorded by earlier tests would break the exact comparison below, which shows that
        // opening the page sends one start and nothing else.
        m_camera.calls.clear();
        m_camera.update_recordingState(AbstractCamera::RS_Idle);
        QQuickItem* page = openPage();
        QVERIFY(page);
        QCOMPARE(m_camera.calls, QStringList{"preview"});
        QVERIFY(findItem(page, QStringLiteral("recordButton")));
        QVERIFY(!findItem(page, QStringLiteral("stopButton")));
        click(findItem(page, QStringLiteral("recordButton")));
        QCOMPARE(m_camera.calls.last(), QStringLiteral("record"));

        m_camera.update_recordingState(AbstractCamera::RS_Video);
        // The buttons exchange places only after the camera reports the new state, not on the
        // click itself, so the change is waited for.
        QTRY_VERIFY(findItem(page, QStringLiteral("stopButton")));
        QVERIFY(!findItem(page, QStringLiteral("recordButton")));
        click(findItem(page, QStringLiteral("tagButton")));
        QCOMPARE(m_camera.calls.last(), QStringLiteral("tag"));
        click(findItem(page, QStringLiteral("stopButton")));
        QCOMPARE(m_camera.calls.last(), QStringLiteral("stop"));

        m_camera.update_hasTagMoment(false);
        QTRY_VERIFY(!findItem(page, QStringLiteral("tagButton")));
        delete page;
        QCOMPARE(m_camera.calls.last(), QStringLiteral("stop preview"));
        // The camera is shared, so the tag button is made available again for later tests.
        m_camera.update_hasTagMoment(true);
    }

    // A start that the camera refused is said on the page at once.
    void refusedStartIsShown()
    {
        QQuickItem* page = openPage();
        QVERIFY(page);
        QVERIFY(m_camera.previewStarted);
        QVERIFY(!findItem(page, QStringLiteral("startProblemText")));
        m_camera.previewStarted(AppConstants::CR_Error, QStringLiteral("The camera did not answer in time."), QByteArray());
        QTRY_VERIFY(findItem(page, QStringLiteral("startProblemText")));
        const QString shown = findItem(page, QStringLiteral("startProblemText"))->property("text").toString();
        QVERIFY2(shown.contains("did not start the preview") && shown.contains("did not answer in time"),
                 qPrintable(shown));
        // Starting again begins with a stop. The comparison is exact, so a start sent together
        // with that stop would fail it.
        m_camera.calls.clear();
        click(findItem(page, QStringLiteral("startAgainButton")));
        QCOMPARE(m_camera.calls, QStringList{"stop preview"});
        delete page;
    }

    void lostStreamOffersARestart()
    {
        QQuickItem* page = openPage();
        QVERIFY(page);
        QVERIFY(!findItem(page, QStringLiteral("restartButton")));
        m_decoder.update_decodingState(AbstractLiveStreamDecoder::DS_StreamLost);
        QTRY_VERIFY(findItem(page, QStringLiteral("restartButton")));
        m_camera.calls.clear();
        click(findItem(page, QStringLiteral("restartButton")));
        QCOMPARE(m_camera.calls, QStringList{"stop preview"});
        // This checks that the button goes away and also takes the shared decoder out of the lost
        // state before the next page is opened.
        m_decoder.update_decodingState(AbstractLiveStreamDecoder::DS_Decoding);
        QTRY_VERIFY(!findItem(page, QStringLiteral("restartButton")));
        delete page;
    }

    void silentPreviewSaysWhy_data()
    {
        QTest::addColumn<bool>("outputAvailable");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no audio device") << false << "No sound: no audio output device was found.";
        QTest::newRow("working output") << true << "";
    }

    // The reason comes from the stream reader's thread to the page.
    void silentPreviewSaysWhy()
    {
        QFETCH(bool, outputAvailable);
        QFETCH(QString, notice);
        if (!livepreviewtest::haveFfmpeg())
            QSKIP("the ffmpeg command-line tool is not installed");
        QTemporaryDir dir;
        const QString file = livepreviewtest::makeStream(dir, QStringLiteral("av.ts"), 1.0);
        QVERIFY(!file.isEmpty());
        // The decoder asks the factory for its output while it is constructed, so the factory is
        // needed for that one line and is reset right after it.
        FFMPEGAVDecoder::setAudioOutputFactory([outputAvailable](QObject* parent) {
            return new livepreviewtest::FakeAudioOutput(parent, AudioOutputInterface::nominalFormat(), outputAvailable);
        });
        FFMPEGLiveStreamDecoder decoder;
        FFMPEGAVDecoder::setAudioOutputFactory({});
        decoder.setSourceUrl(file);
        m_camera.setDecoder(&decoder);
        QQuickItem* page = openPage();
        QVERIFY(page);
        auto* view = qobject_cast<SGVideoView*>(findItem(page, QStringLiteral("videoView")));
        QVERIFY(view);

        decoder.startDecoding();
        // The reason is settled before the stream counts as flowing.
        QTRY_VERIFY(view->decoding() || view->streamLost());
        QQuickItem* shown = findItem(page, QStringLiteral("soundProblemText"));
        // A missing item counts as an empty text, so one comparison covers both rows: the notice
        // word for word, or no notice at all. The wait above also accepts a lost stream, because a
        // file of one second may already have run out.
        QCOMPARE(shown ? shown->property("text").toString() : QString(), notice);

        decoder.stopDecoding();
        QTRY_VERIFY(!findItem(page, QStringLiteral("soundProblemText")));
        delete page;
        // The camera outlives this test's decoder, so it gets the shared one back before the local
        // one is destroyed, and only after the page that showed it is gone.
        m_camera.setDecoder(&m_decoder);
    }
};

QTEST_MAIN(TestLivePreviewPage)
#include "tst_livepreviewpage.moc"
