/*
 * Checks a byte ring buffer at three levels: on its own, behind a QIODevice that fills gaps with
 * silence, and inside an audio output that sizes it from the global settings. Numbered byte
 * patterns go in and are compared on the way out, so lost, repeated or reordered bytes show up.
 * The rule behind the expected numbers is that a full ring refuses new bytes rather than
 * overwriting old ones, and that bytes are taken in whole frames.
 */
#include "livepreview/audiobufferdevice.h"
#include "livepreview/audioringbuffer.h"
#include "livepreview/audiooutputinterface.h"
#include "settings/globalsettings.h"

#include "livepreviewfixtures.h"

#include <QSignalSpy>
#include <QtTest>

using livepreviewtest::FakeAudioOutput;

namespace {

// The values repeat every 251 bytes and not every 256, so a read that is off by a power of two
// does not match by chance: byte 0 is 0, but byte 256 is 5. A different start makes a second write
// distinguishable from the first.
QByteArray pattern(int length, int start = 0)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = char((start + i) % 251);
    return bytes;
}

// The result is cut to the count that read() returns, so a short read shows as a shorter array and
// not as trailing zeros.
QByteArray readAll(AudioRingBuffer& ring, int length)
{
    QByteArray out(length, '\0');
    out.resize(ring.read(out.data(), length));
    return out;
}

} // namespace

class TestAudioRingBuffer : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReadsAcrossTheWrap_data();
    void writesAndReadsAcrossTheWrap();
    void resizeKeepsOldestBytes_data();
    void resizeKeepsOldestBytes();
    void fullRingKeepsWholeFrames();
    void underrunFillsSilenceInWholeFrames_data();
    void underrunFillsSilenceInWholeFrames();
    void deviceIsUnbufferedAndFollowsTheSetting();
};

// Each row: capacity, bytes written first, bytes read, bytes written second,
// and what the ring must hold and hand out afterwards.
void TestAudioRingBuffer::writesAndReadsAcrossTheWrap_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("firstWrite");
    QTest::addColumn<int>("firstRead");
    QTest::addColumn<int>("secondWrite");
    QTest::addColumn<int>("acceptedSecond");

    QTest::newRow("zero capacity buffers nothing") << 0 << 100 << 10 << 100 << 0;
    QTest::newRow("negative capacity is empty") << -40 << 100 << 10 << 100 << 0;
    // With 6000 of 10000 bytes held, 4000 are free, so a write of 10000 is accepted only in part
    // and the held bytes stay.
    QTest::newRow("overflow keeps what is held") << 10000 << 6000 << 0 << 10000 << 4000;
    // Writing 900 and reading 700 leaves 200 held and 800 free. The next 600 fit, but run past the
    // end of the 1000 bytes.
    QTest::newRow("wrap around the end") << 1000 << 900 << 700 << 600 << 600;
    QTest::newRow("exactly full after wrap") << 1000 << 1000 << 500 << 500 << 500;
    QTest::newRow("capacity of one byte") << 1 << 5 << 1 << 5 << 1;
    QTest::newRow("read more than held") << 64 << 10 << 64 << 30 << 30;
}

void TestAudioRingBuffer::writesAndReadsAcrossTheWrap()
{
    QFETCH(int, capacity);
    QFETCH(int, firstWrite);
    QFETCH(int, firstRead);
    QFETCH(int, secondWrite);
    QFETCH(int, acceptedSecond);

    AudioRingBuffer ring(capacity);
    const QByteArray first = pattern(firstWrite);
    const int acceptedFirst = ring.write(first.constData(), firstWrite);
    // A negative capacity counts as 0, so nothing is accepted and the later reads come back empty.
    QCOMPARE(acceptedFirst, std::min(firstWrite, std::max(0, capacity)));
    const QByteArray head = readAll(ring, firstRead);
    QCOMPARE(head, first.left(std::min(firstRead, acceptedFirst)));

    const QByteArray second = pattern(secondWrite, 100);
    QCOMPARE(ring.write(second.constData(), secondWrite), acceptedSecond);
    // In the wrap row this is 900 - 700 + 600 = 800.
    const int held = acceptedFirst - head.size() + acceptedSecond;
    QCOMPARE(ring.bytesUsed(), held);
    // Asking for 10 bytes more than are held shows that the read stops at the last valid byte. The
    // unread rest of the first write must come out before the second.
    QCOMPARE(readAll(ring, held + 10), first.mid(head.size(), acceptedFirst - head.size()) + second.left(acceptedSecond));
    QCOMPARE(ring.bytesUsed(), 0);
}

void TestAudioRingBuffer::resizeKeepsOldestBytes_data()
{
    QTest::addColumn<int>("oldCapacity");
    QTest::addColumn<int>("buffered");
    QTest::addColumn<int>("newCapacity");
    QTest::addColumn<int>("kept");

    // The sizes follow from 176400 bytes a second: 500 ms are 88200 bytes and 250 ms are 44100.
    QTest::newRow("grow 500 ms to 1000 ms") << 88200 << 30000 << 176400 << 30000;
    QTest::newRow("shrink 1000 ms to 250 ms") << 176400 << 100000 << 44100 << 44100;
    QTest::newRow("shrink to nothing") << 1000 << 600 << 0 << 0;
    QTest::newRow("grow from nothing") << 0 << 0 << 400 << 0;
}

void TestAudioRingBuffer::resizeKeepsOldestBytes()
{
    QFETCH(int, oldCapacity);
    QFETCH(int, buffered);
    QFETCH(int, newCapacity);
    QFETCH(int, kept);

    AudioRingBuffer ring(oldCapacity);
    // Move the read position first, so that the buffered bytes wrap.
    const QByteArray filler = pattern(oldCapacity / 2);
    ring.write(filler.constData(), filler.size());
    readAll(ring, filler.size());
    const QByteArray data = pattern(buffered, 7);
    QCOMPARE(ring.write(data.constData(), buffered), buffered);

    ring.resize(newCapacity);
    QCOMPARE(ring.capacity(), newCapacity);
    QCOMPARE(ring.bytesUsed(), kept);
    // The read asks for the full amount buffered before the resize; after a shrink only the first
    // bytes of it come back, and the newest are dropped.
    QCOMPARE(readAll(ring, buffered), data.left(kept));
    // Filling the resized ring to the brim and emptying it shows that its positions still fit the
    // new capacity.
    const QByteArray more = pattern(newCapacity, 3);
    QCOMPARE(ring.write(more.constData(), more.size()), newCapacity);
    QCOMPARE(readAll(ring, newCapacity), more);
}

void TestAudioRingBuffer::fullRingKeepsWholeFrames()
{
    // 4-byte stereo frames: a capacity of 10 holds two frames, and a write
    // into 2 free bytes must not take half a frame.
    AudioRingBuffer ring(10, 4);
    QCOMPARE(ring.capacity(), 8);
    const QByteArray data = pattern(12);
    // Of 6 bytes offered, only one 4-byte frame is taken. The caller has to go on from the
    // returned count, which is why the next write starts at offset 4.
    QCOMPARE(ring.write(data.constData(), 6), 4);
    QCOMPARE(ring.write(data.constData() + 4, 8), 4);
    QCOMPARE(ring.write(data.constData() + 8, 4), 0);
    QCOMPARE(readAll(ring, 12), data.left(8));

    ring.write(data.constData(), 8);
    // A new capacity is rounded down as well: 6 becomes 4, and the older of the two frames
    // survives.
    ring.resize(6);
    QCOMPARE(ring.capacity(), 4);
    QCOMPARE(readAll(ring, 8), data.left(4));
}

void TestAudioRingBuffer::underrunFillsSilenceInWholeFrames_data()
{
    QTest::addColumn<int>("buffered");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("fromRing");

    QTest::newRow("empty ring") << 0 << 4096 << 0;
    QTest::newRow("partly filled") << 1000 << 4096 << 1000;
    // 4095 - 1000 leaves 3095 bytes missing, which are rounded up to 3096 bytes of silence. So 999
    // bytes come from the ring and one stays in it.
    QTest::newRow("odd request keeps frames") << 1000 << 4095 << 999;
}

void TestAudioRingBuffer::underrunFillsSilenceInWholeFrames()
{
    QFETCH(int, buffered);
    QFETCH(int, request);
    QFETCH(int, fromRing);

    AudioBufferDevice device(88200, true, nullptr);
    device.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    QSignalSpy underruns(&device, &AudioBufferDevice::bufferUnderrun);
    // The data is non-zero throughout, so it cannot be mistaken for the zero bytes of the silence.
    const QByteArray data(buffered, char(0x7f));
    QCOMPARE(device.write(data), qint64(buffered));

    const QByteArray got = device.read(request);
    QCOMPARE(got.size(), request);
    QCOMPARE(got.left(fromRing), data.left(fromRing));
    QCOMPARE(got.mid(fromRing), QByteArray(request - fromRing, '\0'));
    QCOMPARE(underruns.count(), 1);
    QCOMPARE(device.bytesAvailable(), qint64(buffered - fromRing));

    // With filling off, a read returns just what is left, one byte in the odd row and none in the
    // others, and a short read no longer emits bufferUnderrun.
    device.setFillOnUnderrun(false);
    QCOMPARE(device.read(request).size(), buffered - fromRing);
    QCOMPARE(device.read(request).size(), 0);
    QCOMPARE(underruns.count(), 1);
}

void TestAudioRingBuffer::deviceIsUnbufferedAndFollowsTheSetting()
{
    // The settings object is shared, so the test sets its own starting value and does not rely on
    // what is there.
    GlobalSettings* settings = GlobalSettings::instance();
    settings->set_audioBufferMS(500);
    FakeAudioOutput output(nullptr);
    AudioBufferDevice* device = output.audioDevice();
    QCOMPARE(device->bufferCapacity(), 88200);
    QVERIFY(device->openMode() & QIODevice::Unbuffered);

    // A buffered QIODevice would read ahead and leave the ring empty here.
    const QByteArray data = pattern(30000);
    device->write(data);
    QCOMPARE(device->read(4).size(), 4);
    QCOMPARE(device->size(), qint64(30000 - 4));

    // The device follows the setting while it holds data: the capacity doubles and the 29996
    // unread bytes remain.
    settings->set_audioBufferMS(1000);
    QCOMPARE(device->bufferCapacity(), 176400);
    QCOMPARE(device->bytesAvailable(), qint64(30000 - 4));
    // The setting keeps to its range, and the ring to no less than nothing.
    settings->set_audioBufferMS(-5);
    // The setter raises -5 to 50, and 50 ms at 176400 bytes a second are 8820 bytes.
    // ringCapacity() is given -5 directly below, without that limit, and returns 0.
    QCOMPARE(settings->audioBufferMS(), 50);
    QCOMPARE(device->bufferCapacity(), 8820);
    QCOMPARE(AudioOutputInterface::ringCapacity(-5, AudioOutputInterface::nominalFormat()), 0);
    // The capacity expected for the second output below depends on this value of 500.
    settings->set_audioBufferMS(500);

    QAudioFormat mono = AudioOutputInterface::nominalFormat();
    mono.setChannelCount(1);
    mono.setSampleType(QAudioFormat::Float);
    mono.setSampleSize(32);
    mono.setSampleRate(48000);
    FakeAudioOutput floatOutput(nullptr, mono);
    // One channel of 4-byte samples at 48000 a second makes 192000 bytes a second, so 500 ms are
    // 96000 bytes, and a frame is a single sample.
    QCOMPARE(floatOutput.audioDevice()->bufferCapacity(), 96000);
    QCOMPARE(floatOutput.audioDevice()->frameBytes(), 4);
}

QTEST_GUILESS_MAIN(TestAudioRingBuffer)
#include "tst_audioringbuffer.moc"
