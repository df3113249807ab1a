/*
 * Plays the simulated camera's HLS stream through the camera driver and its stream decoder. A rig
 * is started and connected and the preview begun; the test then polls the decoder's frame queue or
 * waits for a message dialog. One test wants changing pictures and no message. The other runs once
 * for each row of its data slot, puts a second server at another loopback address, and wants one
 * message, an idle decoder and no connection to that server.
 */
#include "hero3rig.h"

#include "livepreviewfixtures.h"

#include "camera/cameramodellist.h"
#include "livepreview/abstractlivestreamdecoder.h"
#include "livepreview/decodedvideoframe.h"
#include "livepreview/ffmpegavdecoder.h"

#include <QSignalSpy>
#include <QTcpServer>

using namespace livepreviewtest;

// The older camera's live preview: HLS from the camera's web server, read by
// the stream decoder, shows pictures that change.
class TestHero3Preview : public QObject
{
    Q_OBJECT

    QObject m_owner;

private slots:
    void initTestCase();
    void hlsPreviewShowsChangingPictures();
    void streamElsewhereIsNotOpened_data();
    void streamElsewhereIsNotOpened();
};

void TestHero3Preview::initTestCase()
{
    // A skip in initTestCase skips the test slots of the class as well.
    if (!haveFfmpeg())
        QSKIP("the ffmpeg command-line tool is not installed");
    CameraModelList::instance(&m_owner);
    // Set before the first preview starts, so that the decoder made for it gets this output.
    FFMPEGAVDecoder::setAudioOutputFactory([](QObject *parent) { return new FakeAudioOutput(parent); });
}

void TestHero3Preview::hlsPreviewShowsChangingPictures()
{
    Hero3Rig rig;
    QVERIFY(rig.start(Hero3Simulator::Hero3Black));
    QVERIFY(rig.connect());
    // Listens before the start, so messages raised while starting count too.
    QSignalSpy errors(rig.camera.get(), &AbstractCamera::showMessageDialog);
    QCOMPARE(rig.camera->livePreviewUrl(), QStringLiteral("http://127.0.0.1:%1/live/amba.m3u8").arg(rig.sim.mediaPort()));
    QCOMPARE(rig.run([&](const CommandCallback &done) { rig.camera->startLivePreview(done, true); }),
             AppConstants::CR_Success);
    QVERIFY(rig.sim.previewOn());
    AbstractLiveStreamDecoder *decoder = rig.camera->liveStreamDecoder();
    QVERIFY(decoder);

    QList<QImage> pictures;
    QVERIFY(waitUntil([&] {
        // The decoder may be adding frames meanwhile, so the queue is read and cleared under its
        // mutex.
        QMutexLocker lock(&decoder->queueMutex());
        for (const auto &frame : decoder->frameQueue()) {
            // Repeats in a row count once: frames A, A, B give two pictures.
            if (pictures.isEmpty() || frame->image != pictures.last())
                pictures << frame->image;
        }
        decoder->frameQueue().clear();
        return pictures.size() >= 5;
    }, 30000));
    QVERIFY(!pictures.first().isNull());
    // Neighbours differ already; this also rules out a series that ends on the picture it began
    // with.
    QVERIFY(pictures.first() != pictures.last());
    QVERIFY(!rig.sim.requestsTo("/live/amba.m3u8", "media").isEmpty());
    QCOMPARE(errors.size(), 0);

    QCOMPARE(rig.run([&](const CommandCallback &done) { rig.camera->stopLivePreview(done); }), AppConstants::CR_Success);
    QCOMPARE(rig.camera->liveStreamDecoder(), nullptr);
    QVERIFY(!rig.sim.previewOn());
}

// A playlist whose segments are on another host, or a redirect there, does
// not send the program to that host: nothing reaches it, the preview ends
// and the user is told (where the playlist pointed, when it named it).
void TestHero3Preview::streamElsewhereIsNotOpened_data()
{
    QTest::addColumn<bool>("redirected");
    QTest::addColumn<QString>("told");
    QTest::newRow("segments named elsewhere")
        << false
        << "The live preview was stopped. The stream names a source at 127.0.0.2, not at the address of the stream "
           "(127.0.0.1); it was not opened.";
    QTest::newRow("the playlist redirected elsewhere")
        << true << "Error while starting preview. Eventually the firewall blocks the video data.";
}

void TestHero3Preview::streamElsewhereIsNotOpened()
{
    QFETCH(bool, redirected);
    QFETCH(QString, told);
    QTcpServer elsewhere;
    // Loopback too, yet another host than the camera's 127.0.0.1. It really listens, so that a
    // connection attempt would succeed and be noticed.
    QVERIFY(elsewhere.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
    const QByteArray base = QStringLiteral("http://127.0.0.2:%1").arg(elsewhere.serverPort()).toLatin1();
    Hero3Rig rig;
    QVERIFY(rig.start(Hero3Simulator::Hero3Black));
    QVERIFY(rig.connect());
    if (redirected)
        rig.sim.setFault(QStringLiteral("/live/amba.m3u8"), SimFault::redirect(302, base), QStringLiteral("media"));
    else
        rig.sim.setPlaylistSegmentBase(base + '/');
    QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showMessageDialog);
    // The start reports success even here; the refusal comes later, as a message.
    QCOMPARE(rig.run([&](const CommandCallback &done) { rig.camera->startLivePreview(done, true); }),
             AppConstants::CR_Success);
    AbstractLiveStreamDecoder *decoder = rig.camera->liveStreamDecoder();
    QVERIFY(decoder);

    QVERIFY(waitUntil([&] { return !dialogs.isEmpty(); }, 30000));
    QCOMPARE(dialogs.first().at(1).toString(), told);
    // The decoder may still be winding down when the message appears.
    QVERIFY(waitUntil([&] { return decoder->isFinished(); }));
    QCOMPARE(decoder->decodingState(), AbstractLiveStreamDecoder::DS_Idle);
    QCOMPARE(dialogs.size(), 1);
    QVERIFY(!rig.sim.requestsTo("/live/amba.m3u8", "media").isEmpty());
    // Nothing here takes connections from this server, so one accepted earlier would still be
    // pending.
    QVERIFY(!elsewhere.hasPendingConnections());
}

QTEST_MAIN(TestHero3Preview)
#include "tst_hero3preview.moc"
