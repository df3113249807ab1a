#include "livepreview/audiobufferdevice.h"
#include "livepreview/qtaudiooutput.h"
#include "settings/globalsettings.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

// Plays into the PulseAudio null sink that the test command starts.
class TestQtAudioOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void playsUntilTheRingRunsDry();
    void teardownOfItsOwnerDeliversNoQueuedCalls();
};

void TestQtAudioOutput::initTestCase()
{
    if (!qEnvironmentVariableIsSet("LUMIVANTA_PULSE_NULL_SINK"))
        QSKIP("no private PulseAudio null sink (scripts/test starts one where pulseaudio is installed)");
    GlobalSettings::instance()->set_audioBufferMS(500);
}

void TestQtAudioOutput::playsUntilTheRingRunsDry()
{
    QtAudioOutput output(nullptr);
    QVERIFY(output.isAvailable());
    QCOMPARE(output.sampleRate(), 44100);
    AudioBufferDevice* device = output.audioDevice();
    QCOMPARE(device->bufferCapacity(), 88200);

    QByteArray tone(device->bufferCapacity() / 2, Qt::Uninitialized);
    auto* samples = reinterpret_cast<qint16*>(tone.data());
    for (int i = 0; i < tone.size() / 4; ++i)
        samples[2 * i] = samples[2 * i + 1] = qint16(8000 * std::sin(i * 2 * M_PI * 440 / 44100));
    QCOMPARE(device->write(tone), qint64(tone.size()));

    using Output = AudioOutputInterface;
    QList<QPair<Output::StateType, Output::ErrorType>> states;
    connect(&output, &Output::stateChanged, this,
            [&states](Output::StateType state, Output::ErrorType error) { states.append({state, error}); });
    output.start();
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty(), 5000);
    QCOMPARE(states.first().first, Output::ST_Active);
    QVERIFY(output.bufferedBytes() >= 0);

    // A quarter second of sound, then the ring is empty: the output reports
    // the under-run instead of playing on.
    QTRY_VERIFY_WITH_TIMEOUT(states.last() == qMakePair(Output::ST_Stopped, Output::ET_Underrun), 5000);
    QCOMPARE(device->bytesAvailable(), qint64(0));
    output.stop();
}

// The decoder that owns the output is torn down while calls queued to it are
// still waiting; none of them may reach it half destroyed.
void TestQtAudioOutput::teardownOfItsOwnerDeliversNoQueuedCalls()
{
    struct Owner : QObject
    {
        bool* tearingDown;
        explicit Owner(bool* flag) : tearingDown(flag) {}
        ~Owner() override { *tearingDown = true; }
    };
    bool tearingDown = false;
    bool ranDuringTeardown = false;
    auto* owner = new Owner(&tearingDown);
    auto* output = new QtAudioOutput(owner);
    QVERIFY(output->isAvailable());
    QByteArray silence(output->audioDevice()->bufferCapacity() / 2, '\0');
    output->audioDevice()->write(silence);
    output->start();
    QTest::qWait(100);

    QMetaObject::invokeMethod(owner, [&] { ranDuringTeardown = tearingDown; }, Qt::QueuedConnection);
    delete owner;
    QVERIFY(!ranDuringTeardown);
    QTest::qWait(50);
    QVERIFY(!ranDuringTeardown);
}

QTEST_MAIN(TestQtAudioOutput)
#include "tst_qtaudiooutput.moc"
