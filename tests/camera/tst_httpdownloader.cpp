/*
 * Runs HttpDownloader against a loopback server and checks how each download ends, what reached
 * the file or the memory buffer, and which requests the server saw. runDownload() is the common
 * path: it starts a download, waits for its one downloadFinished and returns the result and
 * message as an Outcome. main() runs the whole class twice, with a plain QNetworkAccessManager and
 * with a CameraNetworkAccessManager, and the tests reach that manager through m_manager. Where the
 * sizes of single reads matter, PiecewiseManager stands in for the network.
 */
#include "camera/cameranetworkaccessmanager.h"
#include "camera/httpdownloader.h"
#include "loopbackserver.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each byte depends only on its index, so a shorter content() is the start of a longer one. Steps
// of 7 visit all 26 letters before they repeat (a, h, o, v, c and so on), so shifted bytes show in
// a comparison.
QByteArray content(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7) % 26);
    return bytes;
}

// Accepts only a few bytes, as a full disk does.
class ShortWriteDevice : public QBuffer
{
public:
    // Takes bytes until it holds 1000 and then none, returning the number taken: with 900 held, a
    // write of 300 stores 100. The writer learns of the loss only by comparing that number with
    // what it passed.
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 room = qMax<qint64>(0, 1000 - buffer().size());
        return QBuffer::writeData(data, qMin(size, room));
    }
};

// The second and third arguments of downloadFinished; the first, the device, is read only by the
// test of the memory buffer.
struct Outcome {
    AbstractDownloader::DownloadResult result;
    QString message;
};

// Sends the headers of a long body, then one byte every `intervalMs`.
void trickle(QTcpSocket* socket, int intervalMs)
{
    // At one byte every 20 ms the promised 100000 bytes would take over half an hour, so such a
    // transfer ends only through one of the downloader's limits.
    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nx");
    // A child of the socket, so the writing stops when the socket is deleted.
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
    timer->start(intervalMs);
}

// A reply whose body comes in the pieces given, each announced by a
// readyRead of its own, as Qt's HTTP thread hands over what it has.
class PiecewiseReply : public QNetworkReply
{
public:
    PiecewiseReply(const QNetworkRequest& request, QList<QByteArray> pieces, QObject* parent)
        : QNetworkReply(parent)
        , m_pieces(std::move(pieces))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        qint64 total = 0;
        for (const QByteArray& piece : m_pieces)
            total += piece.size();
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        // States the sum of the pieces as the length, so the downloader sees a complete reply once
        // the last piece has been read.
        setRawHeader("Content-Length", QByteArray::number(total));
        // Unbuffered, so QIODevice keeps no bytes of its own and reads go straight to readData().
        // The sizes the downloader sees are then those of the pieces.
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // Waits for the next turn of the event loop, as the receiver can connect only after
        // createRequest() has returned the reply.
        QTimer::singleShot(0, this, [this] {
            emit metaDataChanged();
            deliverNext();
        });
    }
    void abort() override {}
    // A subclass has to add the bytes it holds itself; without them a reader would see nothing to
    // read at readyRead.
    qint64 bytesAvailable() const override { return m_unread.size() + QNetworkReply::bytesAvailable(); }

protected:
    // Hands out the smaller of what is asked for and what is held, and removes it from the front.
    // With nothing held it returns 0, which here means nothing yet and not an error.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_unread.size());
        memcpy(data, m_unread.constData(), size_t(n));
        m_unread.remove(0, int(n));
        return n;
    }

private:
    // Delivers one piece per turn of the event loop, so a receiver that reads at each readyRead
    // sees them one by one; pieces left unread gather in m_unread. After the last piece one more
    // turn ends the reply.
    void deliverNext()
    {
        if (m_pieces.isEmpty()) {
            // Set before the signal, so that isFinished() is already true for the slots that
            // finished() calls.
            setFinished(true);
            emit finished();
            return;
        }
        m_unread += m_pieces.takeFirst();
        emit readyRead();
        QTimer::singleShot(0, this, [this] { deliverNext(); });
    }

    QList<QByteArray> m_pieces;
    QByteArray m_unread;
};

// Answers any request with the same pieces, whatever its URL or operation, and opens no
// connection. The manager is the parent of its replies, so one that nobody deletes goes with it.
class PiecewiseManager : public QNetworkAccessManager
{
public:
    explicit PiecewiseManager(QList<QByteArray> pieces)
        : m_pieces(std::move(pieces))
    {}

protected:
    QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override
    {
        return new PiecewiseReply(request, m_pieces, this);
    }

private:
    QList<QByteArray> m_pieces;
};

// The spy is connected before start() runs, because a download that is refused may report its end
// before start() returns. Trouble in the waiting itself comes back as an error with a text of its
// own, so a test that expects an error should compare the message as well.
Outcome runDownload(HttpDownloader& downloader, const std::function<void()>& start)
{
    QSignalSpy finished(&downloader, &HttpDownloader::downloadFinished);
    start();
    // An end that has already been counted must skip the wait: wait() looks only for a further
    // signal and would run into its limit.
    if (!finished.count() && !finished.wait(TestTime::ms(5000)))
        return {AbstractDownloader::DownloadResult_Error, "no result"};
    if (finished.count() != 1)
        return {AbstractDownloader::DownloadResult_Error, "more than one result"};
    return {finished.at(0).at(1).value<AbstractDownloader::DownloadResult>(), finished.at(0).at(2).toString()};
}

} // namespace

// Runs once over Qt's own HTTP stack and once over the direct road that the
// shared manager gives the transfers of plain HTTP.
class TestHttpDownloader : public QObject
{
    Q_OBJECT
public:
    // Takes the manager as an argument so that main() can run the same tests over both stacks.
    explicit TestHttpDownloader(QNetworkAccessManager* manager) : m_manager(manager) {}

private slots:
    void downloadsIntoFileWithProgress();
    void readsOfEverySizeReachTheFile();
    void cancelEndsAsCanceled_data();
    void cancelEndsAsCanceled();
    void resumes_data();
    void resumes();
    void refusedResumeKeepsThePartialFile_data();
    void refusedResumeKeepsThePartialFile();
    void slowTransfersEnd_data();
    void slowTransfersEnd();
    void partialAnswerWithoutRangeIsAnError();
    void shortWriteIsAnError();
    void unopenableDeviceSendsNothing();
    void memoryBufferHoldsOnlyTheLastBody();
    void refusesControlCharacters();
    void unfollowedAnswersAreErrors_data();
    void unfollowedAnswersAreErrors();
    void messagesHoldNoSecrets();
    void acceptsOnlyTheCamerasOwnCertificate();
    void ignoresOnlySelfSignedCertificateErrors_data();
    void ignoresOnlySelfSignedCertificateErrors();

private:
    // Not owned, and shared by the tests of one run. Tests that need certain pieces or a new TLS
    // connection make a manager of their own.
    QNetworkAccessManager* m_manager;
};

void TestHttpDownloader::downloadsIntoFileWithProgress()
{
    const QByteArray body = content(3 * 1024 * 1024);
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) { LoopbackServer::reply(socket, "200 OK", body); });
    QTemporaryDir dir;
    QFile file(dir.filePath("GOPR0001.MP4"));
    HttpDownloader downloader(nullptr, m_manager);
    QSignalSpy progress(&downloader, &HttpDownloader::downloadProgress);

    const Outcome outcome = runDownload(downloader, [&] { downloader.download(server.url("/videos/DCIM/100GOPRO/GOPR0001.MP4"), false, &file); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Ok);
    QVERIFY(outcome.message.isEmpty());
    QVERIFY(!progress.isEmpty());
    // The last progress report must name the full size both as received and as total; earlier
    // reports may hold less.
    QCOMPARE(progress.last().at(0).toLongLong(), qint64(body.size()));
    QCOMPARE(progress.last().at(1).toLongLong(), qint64(body.size()));
    // Writes out what the file may still buffer, so the comparison reads what is really on disk.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), body);
}

// The downloader reads into an array it keeps between reads and lets go of
// a large one: a small read after a large one, and a large one after that,
// each write their own bytes.
void TestHttpDownloader::readsOfEverySizeReachTheFile()
{
    // The order matters: the single byte after 300 KiB would bring old bytes along if the length
    // of the array were written and not that of the read, and the piece of exactly
    // KeptReadBufferSize sits on the border where the array is kept or let go.
    const QList<QByteArray> pieces = {
        content(1024 * 1024), "tail", content(300 * 1024), "x", content(HttpDownloader::KeptReadBufferSize),
        content(1000)};
    PiecewiseManager manager(pieces);
    QTemporaryDir dir;
    QFile file(dir.filePath("GOPR0001.MP4"));
    HttpDownloader downloader(nullptr, &manager);
    // Nothing listens at this address and nothing has to, as the manager builds the reply itself.
    const Outcome outcome =
        runDownload(downloader, [&] { downloader.download("http://127.0.0.1:1/file", false, &file); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Ok);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), pieces.join());
}

void TestHttpDownloader::cancelEndsAsCanceled_data()
{
    QTest::addColumn<bool>("afterFirstBytes");
    QTest::newRow("before the first bytes") << false;
    QTest::newRow("after the first bytes") << true;
}

void TestHttpDownloader::cancelEndsAsCanceled()
{
    QFETCH(bool, afterFirstBytes);
    // Without first bytes the server stays silent, so that row cancels a request that was sent but
    // never answered.
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        if (afterFirstBytes)
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nfirst bytes");
    });
    QBuffer target;
    HttpDownloader downloader(nullptr, m_manager);
    QSignalSpy progress(&downloader, &HttpDownloader::downloadProgress);
    // Waits inside the start function until the transfer has reached the wanted state, and only
    // then cancels. A failed QTRY check leaves just this lambda, so the cancel is then skipped.
    const Outcome outcome = runDownload(downloader, [&] {
        downloader.download(server.url("/file"), false, &target);
        if (afterFirstBytes)
            QTRY_VERIFY(target.size() > 0);
        else
            QTRY_COMPARE(server.requests().size(), 1);
        downloader.cancelDownload();
    });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Canceled);
    QCOMPARE(outcome.message, QString("Download canceled."));
    QVERIFY(!downloader.isBusy());
    // Cancelling keeps what had already been written; the target is neither emptied nor filled
    // further.
    QCOMPARE(target.data(), afterFirstBytes ? QByteArray("first bytes") : QByteArray());
}

void TestHttpDownloader::resumes_data()
{
    QTest::addColumn<QByteArray>("acceptRanges");
    QTest::addColumn<QString>("rangeReply"); // how the server answers a ranged request
    QTest::addColumn<int>("localSize");
    QTest::addColumn<bool>("localIsPrefix"); // the local bytes are the start of the file
    // Empty means a GET without a Range header, and "none" means that no GET was sent at all.
    QTest::addColumn<QByteArray>("expectedRange");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("fileComplete");

    const int ok = AbstractDownloader::DownloadResult_Ok;
    const int error = AbstractDownloader::DownloadResult_Error;
    QTest::newRow("ranges accepted") << QByteArray("bytes") << "206" << 1200 << true << QByteArray("bytes=1200-5000") << ok << true;
    QTest::newRow("ranges in another case") << QByteArray("BYTES") << "206" << 1200 << true << QByteArray("bytes=1200-5000") << ok << true;
    // The local file of 7000 bytes is longer than the remote 5000. Writing over it without cutting
    // it would leave 2000 old bytes at the end, and the comparison with the body would fail.
    QTest::newRow("no ranges: rewritten from the start") << QByteArray() << "206" << 7000 << false << QByteArray() << ok << true;
    QTest::newRow("other range unit") << QByteArray("none") << "206" << 1200 << false << QByteArray() << ok << true;
    // The server offers ranges but answers 200 with the whole body. The download has to start
    // again from the beginning; appending would give 6200 bytes.
    QTest::newRow("range ignored: whole body again") << QByteArray("bytes") << "200" << 1200 << false << QByteArray("bytes=1200-5000") << ok << true;
    // The 206 starts at byte 0 where 1200 was asked for. Appending it would spoil the file, so
    // this is an error and the local part must stay as it was.
    QTest::newRow("range at the wrong offset") << QByteArray("bytes") << "206-wrong" << 1200 << true << QByteArray("bytes=1200-5000") << error << false;
    // The probe's length equals the local size, so the download succeeds without asking for the
    // body.
    QTest::newRow("already complete") << QByteArray("bytes") << "206" << 5000 << true << QByteArray("none") << ok << true;
}

void TestHttpDownloader::resumes()
{
    QFETCH(QByteArray, acceptRanges);
    QFETCH(QString, rangeReply);
    QFETCH(int, localSize);
    QFETCH(bool, localIsPrefix);
    QFETCH(QByteArray, expectedRange);
    QFETCH(int, result);
    QFETCH(bool, fileComplete);

    const QByteArray body = content(5000);
    // Only a GET replaces this value, so it still reads "none" when the probe was the only
    // request.
    QByteArray sentRange = "none";
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray& request) {
        const QByteArray extra = acceptRanges.isEmpty() ? QByteArray() : "Accept-Ranges: " + acceptRanges + "\r\n";
        // A HEAD reply states the length but has no body; sending one would leave bytes on the
        // connection that belong to no reply.
        if (request.startsWith("HEAD")) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n" + extra + "\r\n");
            return;
        }
        sentRange = requestHeader(request, "Range");
        if (sentRange.isEmpty() || rangeReply == "200") {
            LoopbackServer::reply(socket, "200 OK", body, extra);
        } else {
            // For 1200 local bytes the right answer holds the remaining 3800 and says "bytes
            // 1200-4999/5000"; the wrong one holds the whole body and says "bytes 0-4999/5000".
            const int start = rangeReply == "206-wrong" ? 0 : localSize;
            LoopbackServer::reply(socket, "206 Partial Content", body.mid(start),
                                  "Content-Range: bytes " + QByteArray::number(start) + "-4999/5000\r\n");
        }
    });
    QTemporaryDir dir;
    QFile file(dir.filePath("partial.MP4"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Where the local bytes must not survive they are a run of one letter, so old bytes that were
    // kept show up in the comparison.
    file.write(localIsPrefix ? body.left(localSize) : QByteArray(localSize, 'o'));
    file.close();

    HttpDownloader downloader(nullptr, m_manager);
    const Outcome outcome = runDownload(downloader, [&] { downloader.download(server.url("/file"), true, &file); });
    QCOMPARE(int(outcome.result), result);
    QCOMPARE(sentRange, expectedRange.isEmpty() ? QByteArray() : expectedRange);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    if (fileComplete)
        QCOMPARE(stored, body);
    else
        QCOMPARE(stored.left(localSize), body.left(localSize));
}

// In the rows without ranges the second request asks for the whole body, which would replace the
// local file. The file may be cut only once such a body really arrives, not when the request goes
// out nor when a 200 header comes.
void TestHttpDownloader::refusedResumeKeepsThePartialFile_data()
{
    QTest::addColumn<QByteArray>("acceptRanges");
    QTest::addColumn<QString>("answer"); // to the request after the probe
    QTest::newRow("no ranges, full body refused") << QByteArray() << "404";
    QTest::newRow("no ranges, no answer") << QByteArray() << "silent";
    QTest::newRow("no ranges, closed before the body") << QByteArray() << "close";
    QTest::newRow("range refused") << QByteArray("bytes") << "416";
    QTest::newRow("range not answered") << QByteArray("bytes") << "silent";
}

void TestHttpDownloader::refusedResumeKeepsThePartialFile()
{
    QFETCH(QByteArray, acceptRanges);
    QFETCH(QString, answer);
    // The answer "silent" has no branch, so the server accepts the request and sends nothing; the
    // downloader's own timeout has to end it.
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray& request) {
        if (request.startsWith("HEAD")) {
            const QByteArray extra = acceptRanges.isEmpty() ? QByteArray() : "Accept-Ranges: " + acceptRanges + "\r\n";
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n" + extra + "\r\n");
        } else if (answer == "404") {
            LoopbackServer::reply(socket, "404 Not Found", "gone");
        } else if (answer == "416") {
            LoopbackServer::reply(socket, "416 Range Not Satisfiable", "");
        } else if (answer == "close") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n");
            socket->disconnectFromHost();
        }
    });
    QTemporaryDir dir;
    QFile file(dir.filePath("partial.MP4"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content(1200));
    file.close();

    HttpDownloader downloader(nullptr, m_manager);
    // Short enough for the silent rows to end well before runDownload() gives up.
    downloader.set_timeout(300);
    const Outcome outcome = runDownload(downloader, [&] { downloader.download(server.url("/file"), true, &file); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Error);
    // The probe and one further request: a refusal does not lead to another try.
    QCOMPARE(server.requests().size(), 2);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content(1200));
}

void TestHttpDownloader::slowTransfersEnd_data()
{
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<QString>("message");
    // Each byte comes in time, so only the whole transfer's pace can end it.
    QTest::newRow("in memory: deadline") << false << 20 << "The reply took too long.";
    QTest::newRow("to a file: below the minimum rate") << true << 20 << "The transfer is too slow.";
}

void TestHttpDownloader::slowTransfersEnd()
{
    QFETCH(bool, toFile);
    QFETCH(int, intervalMs);
    QFETCH(QString, message);
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) { trickle(socket, intervalMs); });
    QTemporaryDir dir;
    QFile file(dir.filePath("GOPR0001.MP4"));
    HttpDownloader downloader(nullptr, m_manager);
    // Each row brings one limit within reach and moves the other away. In memory the deadline is
    // 600 and the minimum rate is 0; to a file the deadline is far off, and the trickle of about
    // 50 bytes a second falls below the rate of 1000.
    downloader.setMemoryReplyDeadline(toFile ? 100000 : 600);
    downloader.setMinimumRate(toFile ? 1000 : 0, 400);
    QElapsedTimer clock;
    clock.start();
    const Outcome outcome = runDownload(downloader, [&] { downloader.download(server.url("/file"), false, toFile ? &file : nullptr); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Error);
    QCOMPARE(outcome.message, message);
    // Shows that the near limit ended the transfer: neither the deadline of 100000 nor the body's
    // own end could come this soon.
    QVERIFY(clock.elapsed() < TestTime::ms(3000));

    // A transfer at a sound pace is not touched by either limit.
    const QByteArray body = content(200000);
    // The same downloader is used again, so the clock and byte count of the transfer that failed
    // must not carry over into this one.
    server.setHandler([&](QTcpSocket* socket, const QByteArray&) { LoopbackServer::reply(socket, "200 OK", body); });
    QCOMPARE(runDownload(downloader, [&] { downloader.download(server.url("/file"), false, toFile ? &file : nullptr); }).result,
             AbstractDownloader::DownloadResult_Ok);
}

// Only 4000 of 5000 bytes come, from offset 1000, to a request that named no range. Storing them
// would give a file that looks complete but lacks its start.
void TestHttpDownloader::partialAnswerWithoutRangeIsAnError()
{
    const QByteArray body = content(5000);
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        LoopbackServer::reply(socket, "206 Partial Content", body.mid(1000), "Content-Range: bytes 1000-4999/5000\r\n");
    });
    QTemporaryDir dir;
    QFile file(dir.filePath("GOPR0001.MP4"));
    HttpDownloader downloader(nullptr, m_manager);
    Outcome outcome = runDownload(downloader, [&] { downloader.download(server.url("/file"), false, &file); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Error);
    QVERIFY2(outcome.message.contains("not asked for"), qPrintable(outcome.message));
    // The refusal must come before the first write, so the file holds nothing.
    QCOMPARE(file.size(), qint64(0));

    outcome = runDownload(downloader, [&] { downloader.download(server.url("/thumb")); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Error);

    // A caller that asked for the range itself gets it.
    QNetworkRequest request(QUrl(server.url("/file")));
    // Here the caller set the Range itself and knows which part it gets, so the same 206 is a
    // success and its 4000 bytes are written.
    request.setRawHeader("Range", "bytes=1000-");
    QBuffer part;
    outcome = runDownload(downloader, [&] { downloader.downloadRequest(request, &part); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Ok);
    QCOMPARE(part.data(), body.mid(1000));
}

void TestHttpDownloader::shortWriteIsAnError()
{
    const QByteArray body = content(200000);
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) { LoopbackServer::reply(socket, "200 OK", body); });
    // The body is far larger than the 1000 bytes this device takes, so a write comes up short and
    // the download has to fail rather than go on with a gap.
    ShortWriteDevice device;
    HttpDownloader downloader(nullptr, m_manager);
    const Outcome outcome = runDownload(downloader, [&] { downloader.download(server.url("/file"), false, &device); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Error);
    QCOMPARE(outcome.message, QString("Error while writing to device."));
}

void TestHttpDownloader::unopenableDeviceSendsNothing()
{
    LoopbackServer server([](QTcpSocket* socket, const QByteArray&) { LoopbackServer::reply(socket, "200 OK", "x"); });
    // The folder does not exist, so opening the file for writing fails before a request is due.
    QFile file("/nonexistent-folder/file.jpg");
    HttpDownloader downloader(nullptr, m_manager);
    const Outcome outcome = runDownload(downloader, [&] { downloader.download(server.url("/file"), false, &file); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Error);
    QCOMPARE(outcome.message, QString("Error while opening device for writing."));
    // Gives a request sent by mistake the time to arrive; without the wait the check could pass
    // too early.
    QTest::qWait(50);
    QVERIFY(server.requests().isEmpty());
}

void TestHttpDownloader::memoryBufferHoldsOnlyTheLastBody()
{
    // The second body is shorter than the first, so a buffer reused without being emptied would
    // show as "second" followed by the end of the older text.
    QList<QByteArray> bodies {"a long first thumbnail", "second"};
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) { LoopbackServer::reply(socket, "200 OK", bodies.takeFirst()); });
    HttpDownloader downloader(nullptr, m_manager);
    for (const QByteArray& expected : {QByteArray("a long first thumbnail"), QByteArray("second")}) {
        QSignalSpy finished(&downloader, &HttpDownloader::downloadFinished);
        downloader.download(server.url("/thumb"));
        QVERIFY(finished.wait(TestTime::ms(3000)));
        // With no device given, the downloader passes its own as the first argument of the signal.
        // The receiver takes it over and has to delete it, as this test does below.
        QIODevice* device = finished.at(0).at(0).value<QIODevice*>();
        // Reading starts at the device's position, so it is set back to the beginning first.
        QVERIFY(device->reset());
        QCOMPARE(device->readAll(), expected);
        delete device;
    }
}

void TestHttpDownloader::refusesControlCharacters()
{
    LoopbackServer server([](QTcpSocket* socket, const QByteArray&) { LoopbackServer::reply(socket, "200 OK", "x"); });
    HttpDownloader downloader(nullptr, m_manager);
    QTemporaryDir dir;
    QFile partial(dir.filePath("partial.MP4"));
    QVERIFY(partial.open(QIODevice::WriteOnly));
    partial.write("kept");
    partial.close();
    // Resuming is off, so opening the file for writing would empty it. That the four bytes remain
    // shows that the URL is refused before the file is touched.
    Outcome outcome = runDownload(downloader, [&] { downloader.download(server.url("/a\r\nX-Injected: 1"), false, &partial); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Error);
    QCOMPARE(partial.size(), qint64(4));

    QNetworkRequest request(QUrl(server.url("/a")));
    // A line break in a header value would start a header line of its own. downloadRequest() takes
    // the caller's headers as they are, so it has to refuse this as well.
    request.setRawHeader("X-Pin", "1\r\nX-Injected: 1");
    outcome = runDownload(downloader, [&] { downloader.downloadRequest(request); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Error);
    QTest::qWait(50);
    QVERIFY(server.requests().isEmpty());
}

// A 3xx that is not followed holds no answer, a body from another host or
// port is never the camera's, and a reply whose length cannot be read has no
// certain end; for a download, a command (the caller's own request) and a
// body kept in memory alike.
void TestHttpDownloader::unfollowedAnswersAreErrors_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("problem");
    QTest::newRow("300") << QByteArray("300 Multiple Choices\r\nContent-Length: 2") << "HTTP status 300";
    // "%1" becomes the address of the second server. The empty text is contained in any message,
    // so this row checks only that the result is an error and that the other server got no
    // request.
    QTest::newRow("302 elsewhere") << QByteArray("302 Found\r\nContent-Length: 0\r\nLocation: %1") << "";
    QTest::newRow("304") << QByteArray("304 Not Modified") << "HTTP status 304 Not Modified";
    QTest::newRow("length not a number") << QByteArray("200 OK\r\nContent-Length: 12abc") << "invalid";
    QTest::newRow("negative length") << QByteArray("200 OK\r\nContent-Length: -2") << "invalid";
    QTest::newRow("two lengths") << QByteArray("200 OK\r\nContent-Length: 2\r\nContent-Length: 5") << "invalid";
}

void TestHttpDownloader::unfollowedAnswersAreErrors()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, problem);
    LoopbackServer elsewhere([](QTcpSocket* socket, const QByteArray&) { LoopbackServer::reply(socket, "200 OK", "{}"); });
    // Rows without "%1" pass through arg() unchanged; Qt only logs a warning for them.
    const QByteArray reply = "HTTP/1.1 " + QString::fromLatin1(head).arg(elsewhere.url("/file")).toLatin1()
        + "\r\nConnection: close\r\n\r\n{}";
    LoopbackServer camera([reply](QTcpSocket* socket, const QByteArray&) {
        socket->write(reply);
        socket->disconnectFromHost();
    });
    QTemporaryDir dir;
    QFile file(dir.filePath("GOPR0001.JPG"));
    HttpDownloader downloader(nullptr, m_manager);
    // The three ways to start a download: into a file, with the caller's own request, and into
    // memory. Each of them has to refuse the same answer.
    const QList<std::function<void()>> starts = {
        [&] { downloader.download(camera.url("/videos/DCIM/100GOPRO/GOPR0001.JPG"), false, &file); },
        [&] { downloader.downloadRequest(QNetworkRequest(QUrl(camera.url("/camera/SH?t=x&p=%01")))); },
        [&] { downloader.download(camera.url("/gp/gpMediaList")); },
    };
    for (const std::function<void()>& start : starts) {
        const Outcome outcome = runDownload(downloader, start);
        QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Error);
        QVERIFY2(outcome.message.contains(problem), qPrintable(outcome.message));
    }
    QCOMPARE(file.size(), qint64(0));
    // The other server shares the host but not the port, so this checks that a change of port
    // alone is enough for a redirect not to be followed.
    QVERIFY(elsewhere.requests().isEmpty());
}

// Error texts quote the URL, which may carry the camera's password or PIN.
void TestHttpDownloader::messagesHoldNoSecrets()
{
    LoopbackServer camera([](QTcpSocket* socket, const QByteArray&) { LoopbackServer::reply(socket, "404 Not Found", ""); });
    HttpDownloader downloader(nullptr, m_manager);
    const Outcome outcome = runDownload(downloader, [&] {
        downloader.download(camera.url("/gp/gpControl/command/wireless/ap/ssid?ssid=cam&PW=s3cret&pin=4711&t=pass&type=1"));
    });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Error);
    // The values are masked while the names stay, so a message still tells which command failed.
    // "ssid" and "type" are left readable.
    QVERIFY2(outcome.message.contains("ssid=cam&PW=***&pin=***&t=***&type=1"), qPrintable(outcome.message));
    // An encoded "&" (%26) belongs to the value and is masked with it, a semicolon separates
    // parameters just as "&" does, and a value ends at a space, which leaves "y" standing.
    QCOMPARE(AbstractDownloader::withoutSecrets("/bacpac/PW?t=a%26b&p=%01;password=x y"),
             QString("/bacpac/PW?t=***&p=%01;password=*** y"));
}

void TestHttpDownloader::acceptsOnlyTheCamerasOwnCertificate()
{
    // Both are generated from the same text, so the digest of the certificate is what tells them
    // apart.
    const TestCertificate camera = TestCertificate::generate("GP12345678");
    const TestCertificate impostor = TestCertificate::generate("GP12345678");
    QVERIFY(!camera.certificate.isNull() && !camera.key.isNull() && !impostor.certificate.isNull());
    const QByteArray cameraDigest = camera.certificate.digest(QCryptographicHash::Sha256);

    LoopbackServer server([](QTcpSocket* socket, const QByteArray&) {
        LoopbackServer::reply(socket, "200 OK", "{\"password\":\"x\"}");
    });
    server.useTls(camera.certificate, camera.key);
    const QString url = server.url("/gpPair?c=start&pin=1234&mode=0");

    // Without the setting a self-signed certificate is an error, so the download fails even though
    // no digest is expected.
    HttpDownloader strict(nullptr, m_manager);
    QCOMPARE(runDownload(strict, [&] { strict.download(url); }).result, AbstractDownloader::DownloadResult_Error);

    QNetworkAccessManager pairingManager;
    HttpDownloader pairing(nullptr, &pairingManager);
    // For pairing, a certificate that nobody vouches for is accepted and its SHA-256 digest can be
    // read afterwards. That digest is what later connections are compared with.
    pairing.set_ignoreSSLErrors(true);
    Outcome outcome = runDownload(pairing, [&] { pairing.download(url); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Ok);
    QCOMPARE(pairing.peerCertificateDigest(), cameraDigest);

    pairing.setExpectedCertificateDigest(cameraDigest);
    QCOMPARE(runDownload(pairing, [&] { pairing.download(url); }).result, AbstractDownloader::DownloadResult_Ok);

    server.useTls(impostor.certificate, impostor.key);
    // A new manager has no open connection from before, so this request must go through a
    // handshake with the certificate now in use; a reused connection would never show it.
    QNetworkAccessManager laterManager;
    HttpDownloader later(nullptr, &laterManager);
    later.set_ignoreSSLErrors(true);
    later.setExpectedCertificateDigest(cameraDigest);
    const int requestsBefore = server.requests().size();
    outcome = runDownload(later, [&] { later.download(url); });
    QCOMPARE(outcome.result, AbstractDownloader::DownloadResult_Error);
    QVERIFY2(outcome.message.contains("another certificate"), qPrintable(outcome.message));
    // The refusal has to come during the handshake: the URL carries the PIN, so an error raised
    // only after the request was sent would be too late.
    QCOMPARE(server.requests().size(), requestsBefore);
}

void TestHttpDownloader::ignoresOnlySelfSignedCertificateErrors_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("ignored");
    // The errors a camera's self-made certificate brings with it may be ignored: nobody vouches
    // for it, and its name does not match the address. The rows on expiry, revocation and a bad
    // signature must stay errors.
    QTest::newRow("self-signed") << int(QSslError::SelfSignedCertificate) << true;
    QTest::newRow("self-signed in chain") << int(QSslError::SelfSignedCertificateInChain) << true;
    QTest::newRow("untrusted") << int(QSslError::CertificateUntrusted) << true;
    QTest::newRow("unknown issuer") << int(QSslError::UnableToGetLocalIssuerCertificate) << true;
    QTest::newRow("host name mismatch") << int(QSslError::HostNameMismatch) << true;
    QTest::newRow("expired") << int(QSslError::CertificateExpired) << false;
    QTest::newRow("not yet valid") << int(QSslError::CertificateNotYetValid) << false;
    QTest::newRow("revoked") << int(QSslError::CertificateRevoked) << false;
    QTest::newRow("bad signature") << int(QSslError::CertificateSignatureFailed) << false;
}

void TestHttpDownloader::ignoresOnlySelfSignedCertificateErrors()
{
    QFETCH(int, error);
    QFETCH(bool, ignored);
    // A static function of the error alone, so this test needs neither server nor manager and
    // gives the same result in both runs.
    QCOMPARE(HttpDownloader::isSelfSignedCertificateError(QSslError(QSslError::SslError(error))), ignored);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Both managers are created before the test objects and so outlive them, as those hold only
    // plain pointers. The application object comes first because the event loop depends on it.
    QNetworkAccessManager qtStack;
    CameraNetworkAccessManager direct;
    TestHttpDownloader overQtStack(&qtStack);
    TestHttpDownloader overDirectRoad(&direct);
    qInfo("Over Qt's HTTP stack:");
    // qExec() returns the number of failed tests. It is kept here so that the second run takes
    // place whatever the first one gave, and the sum is 0 only when both runs pass.
    const int failedOverQtStack = QTest::qExec(&overQtStack, argc, argv);
    qInfo("Over the direct road:");
    return failedOverQtStack + QTest::qExec(&overDirectRoad, argc, argv);
}
#include "tst_httpdownloader.moc"
