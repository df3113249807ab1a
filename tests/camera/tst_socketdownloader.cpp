/*
 * Runs SocketDownloader against servers on the loopback address and checks the bytes it sends, how
 * a request ends and which data comes with the result. A test starts a download, lets the event
 * loop turn until downloadFinished arrives, then reads the reply bytes from argument 0 and the
 * result from argument 1. The downloader hands over raw replies, status line and headers included,
 * and the static replyProblem() judges such bytes without a connection. Spies and handlers are set
 * up before startDownload(), so that no end goes unnoticed.
 */
#include "camera/socketdownloader.h"
#include "loopbackserver.h"

#include <QSignalSpy>
#include <QtTest>

// Each test makes its own server and downloader, so no state passes from one to the next. The
// slots ending in _data fill the tables for the tests they are named after.
class TestSocketDownloader : public QObject
{
    Q_OBJECT
private slots:
    void writesExactRequestBytes_data();
    void writesExactRequestBytes();
    void refusesControlCharacters_data();
    void refusesControlCharacters();
    void cancelEndsAsCanceled();
    void runsRequestsOneAfterAnother();
    void nextRequestMayStartFromTheResult();
    void judgesCompleteReplies_data();
    void judgesCompleteReplies();
    void completeReplyEndsWhileTheCameraKeepsTheConnection_data();
    void completeReplyEndsWhileTheCameraKeepsTheConnection();
    void largeReplyTimesOutFromItsLastBytes_data();
    void largeReplyTimesOutFromItsLastBytes();
};

void TestSocketDownloader::writesExactRequestBytes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("headers");
    QTest::addColumn<QByteArray>("expected");

    // No headers still means two line ends: one closes the request line and the other is the blank
    // line that ends the request.
    QTest::newRow("status poll") << "/gp/gpControl/status" << QVariantMap()
                                 << QByteArray("GET /gp/gpControl/status HTTP/1.0\r\n\r\n");
    // QVariantMap sorts its keys by character code, whatever the order here, and capitals come
    // before small letters: Authentication, Zeta, alpha. The number 5 must go out as the text "5".
    QTest::newRow("headers in ascending name order")
        << "/gp/gpControl" << QVariantMap {{"Zeta", 5}, {"Authentication", "Digest: pw"}, {"alpha", "x"}}
        << QByteArray("GET /gp/gpControl HTTP/1.0\r\nAuthentication: Digest: pw\r\nZeta: 5\r\nalpha: x\r\n\r\n");
    // The blank in the file name must reach the server as a blank, not as %20, although the
    // request line then holds one more space than usual.
    QTest::newRow("query sent unescaped") << "/gp/gpControl/command/storage/delete?p=100GOPRO/G 1.JPG" << QVariantMap()
                                          << QByteArray("GET /gp/gpControl/command/storage/delete?p=100GOPRO/G 1.JPG HTTP/1.0\r\n\r\n");
}

// Uses a bare QTcpServer that records what comes in and hangs up without a reply. The result of
// the download is therefore not checked, just that it ended and what was sent.
void TestSocketDownloader::writesExactRequestBytes()
{
    QFETCH(QString, path);
    QFETCH(QVariantMap, headers);
    QFETCH(QByteArray, expected);

    QByteArray received;
    QTcpServer server;
    // Port 0 lets the system pick a free one, which serverPort() then tells.
    server.listen(QHostAddress::LocalHost, 0);
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        // The socket is captured by value because the variable is gone once the outer lambda
        // returns, while readyRead comes later.
        connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            // TCP may deliver the request in pieces, so they are gathered until the blank line
            // shows that it is complete.
            received += socket->readAll();
            if (received.endsWith("\r\n\r\n"))
                socket->disconnectFromHost();
        });
    });
    SocketDownloader downloader(nullptr);
    QSignalSpy finished(&downloader, &SocketDownloader::downloadFinished);
    downloader.startDownload(2000, path, "127.0.0.1", server.serverPort(), headers);
    // The wait is longer than the download's own time-out, so a stuck request ends as a result of
    // the downloader rather than as a failed wait.
    QVERIFY(finished.wait(TestTime::ms(3000)));
    QCOMPARE(received, expected);
    // 4 for "GET ", 20 for the path, 9 for " HTTP/1.0" and 4 for the two line ends make 37.
    if (headers.isEmpty() && path == "/gp/gpControl/status")
        QCOMPARE(received.size(), 37);
}

void TestSocketDownloader::refusesControlCharacters_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("headers");

    // Sent as it is, this path would end the request line early and add a header line of its own.
    QTest::newRow("CR LF in path") << "/gp/gpControl\r\nX-Injected: 1" << QVariantMap();
    QTest::newRow("LF in path") << "/gp\nControl" << QVariantMap();
    // Put together from parts because a QString made from a plain literal would stop at the NUL.
    QTest::newRow("NUL in path") << QString("/gp") + QChar(0) + "x" << QVariantMap();
    QTest::newRow("CR in header value") << "/gp/gpControl" << QVariantMap {{"Authentication", "Digest: a\rb"}};
    QTest::newRow("LF in header name") << "/gp/gpControl" << QVariantMap {{"A\nB", "1"}};
}

void TestSocketDownloader::refusesControlCharacters()
{
    QFETCH(QString, path);
    QFETCH(QVariantMap, headers);

    // The server would answer with 200, so a request that did go out would end as Ok and not as
    // the expected error.
    LoopbackServer server([](QTcpSocket* socket, const QByteArray&) { LoopbackServer::reply(socket, "200 OK", "{}"); });
    int connections = 0;
    connect(&server, &QTcpServer::newConnection, this, [&] { ++connections; });
    SocketDownloader downloader(nullptr);
    QSignalSpy finished(&downloader, &SocketDownloader::downloadFinished);
    // Announces the warning, and makes the test fail if it doesn't come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refusing a request"));
    downloader.startDownload(500, path, "127.0.0.1", server.port(), headers);
    // wait() counts signals that arrive while it waits, so even a refusal has to be reported after
    // startDownload() has returned.
    QVERIFY(finished.wait(TestTime::ms(2000)));
    QCOMPARE(finished.at(0).at(1).value<AbstractDownloader::DownloadResult>(), AbstractDownloader::DownloadResult_Error);
    QVERIFY(!downloader.isBusy());
    // Gives a connection that was opened after all the time to show up before the count is taken.
    QTest::qWait(50);
    QCOMPARE(connections, 0);
}

void TestSocketDownloader::cancelEndsAsCanceled()
{
    // Sends part of a body and leaves the connection open, so the request is still running when it
    // is canceled.
    LoopbackServer server([](QTcpSocket* socket, const QByteArray&) { socket->write("HTTP/1.0 200 OK\r\n\r\n{\"par"); });
    SocketDownloader downloader(nullptr);
    QSignalSpy finished(&downloader, &SocketDownloader::downloadFinished);

    downloader.startDownload(5000, "/gp/gpControl/status", "127.0.0.1", server.port(), {});
    QTRY_COMPARE(server.requests().size(), 1);
    // The request has been seen by now, but the partial reply still needs some turns of the event
    // loop to get back.
    QTest::qWait(50);
    downloader.cancelDownload();
    // No event loop runs between the cancel and this check, so cancelDownload() must emit the
    // signal before it returns.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).value<AbstractDownloader::DownloadResult>(), AbstractDownloader::DownloadResult_Canceled);
    // What came in before the cancel is handed over, not dropped.
    QCOMPARE(finished.at(0).at(0).toByteArray(), QByteArray("HTTP/1.0 200 OK\r\n\r\n{\"par"));
    QVERIFY(!downloader.isBusy());

    // Before a connection was made.
    downloader.startDownload(5000, "/gp/gpControl/status", "127.0.0.1", server.port(), {});
    // Called straight after the start, before the event loop could report a connection.
    downloader.cancelDownload();
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.at(1).at(1).value<AbstractDownloader::DownloadResult>(), AbstractDownloader::DownloadResult_Canceled);
    // Also shows that the bytes of the first request don't turn up in the second.
    QVERIFY(finished.at(1).at(0).toByteArray().isEmpty());

    // An idle downloader has nothing to report.
    downloader.cancelDownload();
    QTest::qWait(50);
    QCOMPARE(finished.count(), 2);
}

// One downloader serves three requests. The server numbers its replies, so reply i shows that the
// buffer was emptied and that no earlier answer was taken for this one.
void TestSocketDownloader::runsRequestsOneAfterAnother()
{
    int served = 0;
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        LoopbackServer::reply(socket, "200 OK", "{\"n\":" + QByteArray::number(++served) + "}");
    });
    SocketDownloader downloader(nullptr);
    QSignalSpy finished(&downloader, &SocketDownloader::downloadFinished);
    for (int i = 1; i <= 3; ++i) {
        downloader.startDownload(2000, "/gp/gpControl/status", "127.0.0.1", server.port(), {});
        QVERIFY(finished.wait(TestTime::ms(3000)));
        const QByteArray data = finished.last().at(0).toByteArray();
        QVERIFY2(data.endsWith("{\"n\":" + QByteArray::number(i) + "}"), data.constData());
    }
}

// Starts a second download from inside the slot for the first result. The downloader must
// therefore be done with the old request before it emits; anything it cleared afterwards would hit
// the new one.
void TestSocketDownloader::nextRequestMayStartFromTheResult()
{
    int served = 0;
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        // The first request stalls until its time-out; the second is answered.
        if (++served == 2)
            LoopbackServer::reply(socket, "200 OK", "{\"second\":1}");
    });
    SocketDownloader downloader(nullptr);
    QList<AbstractDownloader::DownloadResult> results;
    QList<QByteArray> replies;
    connect(&downloader, &SocketDownloader::downloadFinished, this,
            [&](const QByteArray& data, AbstractDownloader::DownloadResult result) {
                results.append(result);
                replies.append(data);
                // Only the first result starts another request; without this condition each end
                // would start the next.
                if (results.size() == 1)
                    downloader.startDownload(2000, "/gp/gpControl/status", "127.0.0.1", server.port(), {});
            });
    downloader.startDownload(200, "/gp/gpControl/status", "127.0.0.1", server.port(), {});
    QTRY_COMPARE(results.size(), 2);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(results, (QList<AbstractDownloader::DownloadResult> {AbstractDownloader::DownloadResult_Error,
                                                                   AbstractDownloader::DownloadResult_Ok}));
    QVERIFY(replies.last().endsWith("{\"second\":1}"));
    // Leaves time for a surplus result, such as a late one from the first request, before counting
    // again.
    QTest::qWait(50);
    QCOMPARE(results.size(), 2);
}

void TestSocketDownloader::judgesCompleteReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    // Text the verdict must contain; an empty one means that the reply is usable.
    QTest::addColumn<QString>("problem");

    // Without a length the end of the connection ends the body, so there is nothing to compare its
    // size with.
    QTest::newRow("200 without length") << QByteArray("HTTP/1.0 200 OK\r\n\r\n{}") << "";
    QTest::newRow("204") << QByteArray("HTTP/1.0 204 No Content\r\n\r\n") << "";
    // Header names count without regard to case.
    QTest::newRow("complete with length") << QByteArray("HTTP/1.0 200 OK\r\ncontent-length: 2\r\n\r\n{}") << "";
    QTest::newRow("500") << QByteArray("HTTP/1.0 500 Internal Server Error\r\n\r\n") << "HTTP status 500 Internal Server Error";
    QTest::newRow("301") << QByteArray("HTTP/1.0 301 Moved\r\n\r\n") << "HTTP status 301 Moved";
    QTest::newRow("empty") << QByteArray() << "no valid reply";
    QTest::newRow("garbage") << QByteArray("{\"status\":1}") << "no valid reply";
    QTest::newRow("headers cut off") << QByteArray("HTTP/1.0 200 OK\r\nContent-") << "cut off";
    // The header promises 9 bytes and "{}" is 2, which the message spells out.
    QTest::newRow("body short of its length") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\n{}") << "cut off (2 of 9 bytes)";

    QTest::newRow("LF line ends") << QByteArray("HTTP/1.0 200 OK\nContent-Length: 2\n\n{}") << "";
    QTest::newRow("LF line ends, status refused") << QByteArray("HTTP/1.0 503 Busy\nContent-Length: 2\n\n{}") << "HTTP status 503 Busy";
    QTest::newRow("LF line ends, body short") << QByteArray("HTTP/1.0 200 OK\nContent-Length: 9\n\n{}") << "cut off (2 of 9 bytes)";
    // One line end after the last header is not the blank line, so the headers count as
    // unfinished.
    QTest::newRow("LF line ends, headers cut off") << QByteArray("HTTP/1.0 200 OK\nContent-Length: 9\n") << "cut off";

    const QByteArray invalid = "invalid Content-Length";
    QTest::newRow("negative length") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\n{}") << QString(invalid);
    QTest::newRow("length not a number") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: two\r\n\r\n{}") << QString(invalid);
    QTest::newRow("length with trailing text") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 2x\r\n\r\n{}") << QString(invalid);
    QTest::newRow("empty length") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length:\r\n\r\n{}") << QString(invalid);
    // Twenty nines in a row don't fit into 64 bits, signed or unsigned, and must not wrap round to
    // some usable length.
    QTest::newRow("overflowing length") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n{}") << QString(invalid);
    // Refused although the first of the two lengths fits the body.
    QTest::newRow("two different lengths") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}") << QString(invalid);
}

void TestSocketDownloader::judgesCompleteReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, problem);
    const QString found = SocketDownloader::replyProblem(reply);
    // Needed beside the next check, because a string contains the empty text whatever it says: a
    // wrongly reported problem would pass there.
    QCOMPARE(found.isEmpty(), problem.isEmpty());
    QVERIFY2(found.contains(problem), qPrintable(found));
}

void TestSocketDownloader::completeReplyEndsWhileTheCameraKeepsTheConnection_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("complete");
    // {"status":1} is 12 bytes, so the reply is complete with its last byte even though nobody
    // closes the connection.
    QTest::newRow("length reached") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n{\"status\":1}") << true;
    QTest::newRow("length reached, LF line ends") << QByteArray("HTTP/1.0 200 OK\nContent-Length: 12\n\n{\"status\":1}") << true;
    QTest::newRow("empty body") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n") << true;
    QTest::newRow("length not reached") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\n{\"status\":1}") << false;
    // A length that can't be used must not end the request early; it runs into the time-out like
    // one that is never reached.
    QTest::newRow("invalid length") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n{\"status\":1}") << false;
}

// The camera answers in two pieces and never closes the connection.
void TestSocketDownloader::completeReplyEndsWhileTheCameraKeepsTheConnection()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, complete);
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        QPointer<QTcpSocket> guarded(socket);
        // The first 20 bytes end inside the name Content-Length: 17 for the status line with CR
        // LF, then "Con". The downloader has to look at the headers again when the rest comes.
        socket->write(reply.left(20));
        // With the socket as context the timer doesn't fire once the socket is gone.
        QTimer::singleShot(30, socket, [guarded, reply] {
            if (guarded)
                guarded->write(reply.mid(20));
        });
    });
    SocketDownloader downloader(nullptr);
    QSignalSpy finished(&downloader, &SocketDownloader::downloadFinished);
    QElapsedTimer clock;
    clock.start();
    downloader.startDownload(3000, "/gp/gpControl/status", "127.0.0.1", server.port(), {});
    QVERIFY(finished.wait(TestTime::ms(5000)));
    const qint64 elapsed = clock.elapsed();
    // Holds for the rows that time out as well: the bytes that came are passed on with the error.
    QCOMPARE(finished.at(0).at(0).toByteArray(), reply);
    QVERIFY(!downloader.isBusy());
    if (complete) {
        // Well below the 3000 ms time-out, so it was the length that ended the request.
        QVERIFY2(elapsed < TestTime::ms(2000), qPrintable(QString::number(elapsed)));
        QCOMPARE(finished.at(0).at(1).value<AbstractDownloader::DownloadResult>(), AbstractDownloader::DownloadResult_Ok);
        QCOMPARE(SocketDownloader::replyProblem(reply), QString());
    } else {
        // It waited for the time-out, which as a coarse timer may end up to 5 % early.
        QVERIFY2(elapsed >= 2850, qPrintable(QString::number(elapsed)));
        QCOMPARE(finished.at(0).at(1).value<AbstractDownloader::DownloadResult>(), AbstractDownloader::DownloadResult_Error);
    }
}



// The enums travel through the table as int and are cast back where they are used.
void TestSocketDownloader::largeReplyTimesOutFromItsLastBytes_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<bool>("stalls");
    QTest::addColumn<int>("result");
    const int whole = int(AbstractDownloader::TimeoutRule::WholeRequest);
    const int sinceLast = int(AbstractDownloader::TimeoutRule::SinceLastBytes);
    QTest::newRow("whole request: cut while it keeps coming") << whole << false << int(AbstractDownloader::DownloadResult_Error);
    QTest::newRow("since last bytes: comes whole") << sinceLast << false << int(AbstractDownloader::DownloadResult_Ok);
    QTest::newRow("since last bytes: a stall still ends it") << sinceLast << true << int(AbstractDownloader::DownloadResult_Error);
}

// A reply that takes three of its time-outs to arrive, a piece every fifth
// of one, as over a slow link.
void TestSocketDownloader::largeReplyTimesOutFromItsLastBytes()
{
    QFETCH(int, rule);
    QFETCH(bool, stalls);
    QFETCH(int, result);
    const int timeoutMs = TestTime::ms(300);
    // 15 pieces of 1000 bytes, one every fifth of the time-out, take three time-outs. With 300 ms
    // that is a piece every 60 ms and 900 ms in all, while no gap comes near the limit.
    const QByteArray body(15 * 1000, 'x');
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        socket->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
        auto* timer = new QTimer(socket);
        // The inner lambda copies its captures and can't change them, so the count lives on the
        // heap. It is deleted with the timer, which goes with the socket.
        auto* sent = new int(0);
        QObject::connect(timer, &QTimer::destroyed, [sent] { delete sent; });
        QObject::connect(timer, &QTimer::timeout, socket, [=] {
            // Stalls after 5000 bytes, five pieces in. The timer keeps running but sends nothing
            // more, and the connection stays open.
            if (stalls && *sent >= body.size() / 3)
                return;
            socket->write(body.mid(*sent, 1000));
            *sent += 1000;
            if (*sent >= body.size())
                timer->stop();
        });
        timer->start(timeoutMs / 5);
    });
    SocketDownloader downloader(nullptr);
    QSignalSpy finished(&downloader, &SocketDownloader::downloadFinished);
    downloader.startDownload(timeoutMs, "/gp/gpControl", "127.0.0.1", server.port(), {},
                             AbstractDownloader::TimeoutRule(rule));
    QVERIFY(finished.wait(TestTime::ms(10000)));
    QCOMPARE(finished.at(0).at(1).value<AbstractDownloader::DownloadResult>(), result);
    // The data begins with status line and headers, so just its end is compared with the body.
    if (result == AbstractDownloader::DownloadResult_Ok)
        QVERIFY(finished.at(0).at(0).toByteArray().endsWith(body));
}

QTEST_MAIN(TestSocketDownloader)
#include "tst_socketdownloader.moc"
