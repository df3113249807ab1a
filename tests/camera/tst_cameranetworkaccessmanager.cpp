/*
 * Plays a camera on a loopback server with hand-written HTTP replies and checks what
 * CameraNetworkAccessManager makes of them: body, error, status, headers and the number of
 * connections it uses or keeps idle. Requests come from transferRequest(), which marks them for
 * the direct transfer; fetch() then turns the event loop until the reply ends and copies its
 * outcome into a Fetched, while tests that care about buffering or lifetime hold the reply
 * themselves. The server's handlers capture the tests' locals by reference, so those locals are
 * declared ahead of the server and outlive it. Where Qt's own stack is the measure, the same
 * request goes through a plain QNetworkAccessManager too.
 */
#include "camera/cameranetworkaccessmanager.h"
#include "camera/directhttpreply.h"
#include "loopbackserver.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QSet>
#include <QtTest>

#include <memory>

namespace {

// What one transfer left behind, copied out so that it outlives the reply. The status stays 0 when
// no status line was read, since the missing attribute converts to 0.
struct Fetched {
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    int status = 0;
    QUrl url;
    // finished() reached a receiver connected once get() had returned.
    bool heard = false;
};

// Marks the request for the direct transfer and lets redirects be followed as long as they do not
// go from HTTPS to HTTP. Tests that want another policy, or no mark, set the attribute again on
// the result.
QNetworkRequest transferRequest(const QString& url)
{
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(CameraNetworkAccessManager::DirectTransferAttribute, true);
    return request;
}

// Fetches as the downloaders do, reading the body as it comes.
Fetched fetch(QNetworkAccessManager& manager, const QNetworkRequest& request)
{
    // The reply is deleted when fetch() returns, so whatever a test wants to compare has to be
    // copied into the result before that.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    Fetched fetched;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] { fetched.body += reply->readAll(); });
    // The spy is connected after get() has returned, so it counts only what a real caller could
    // hear. It has to exist before the event loop runs, or the end of a fast reply would be
    // missed.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // A reply that has ended by the time get() returns told no one.
    if (reply->isFinished())
        fetched.errorText = "ended inside get(); ";
    else if (!finished.wait(TestTime::ms(10000)))
        fetched.errorText = "no end";
    // Exactly one finished() counts as heard: none, or a second one sent before the wait returned,
    // both leave this false.
    fetched.heard = finished.count() == 1;
    // Takes what is still unread at the end, such as bytes that came with no readyRead after them.
    // Without it the body could lack its tail.
    fetched.body += reply->readAll();
    fetched.error = reply->error();
    // Appended, not assigned, so a failed check prints how the wait went as well as the reply's
    // own error text.
    fetched.errorText += reply->errorString();
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.url = reply->url();
    return fetched;
}

// Writes a reply in three pieces a moment apart, cut inside the status line,
// inside the headers and inside the body, and optionally closes.
void writeInPieces(QTcpSocket* socket, const QByteArray& reply, bool closeAfter)
{
    // For okReply, 43 bytes long, the cuts fall at 5, 30, 41 and 43: "HTTP/", then up to
    // "Content-Lengt", then up to "hel", then "lo". A parser that expects a whole line or a whole
    // body in one read fails on this.
    const QList<int> cuts{5, 30, reply.size() - 2, reply.size()};
    int from = 0;
    for (int i = 0; i < cuts.size(); ++i) {
        // Keeps the cuts in order and inside a short reply. The 204 reply of 27 bytes has cuts 5,
        // 30, 25 and 27, which become 5, 27, 27 and 27: two real pieces, then two empty ones that
        // write nothing.
        const int to = qBound(from, cuts[i], reply.size());
        const QByteArray piece = reply.mid(from, to - from);
        from = to;
        const bool last = i == cuts.size() - 1;
        // The pieces go out after 0, 10, 20 and 30 ms. The socket is the timer's context, so a
        // piece still waiting is dropped once the socket is deleted, and the lambda holds its own
        // copy of the bytes because it runs after this function has returned.
        QTimer::singleShot(10 * i, socket, [socket, piece, last, closeAfter] {
            socket->write(piece);
            // The close belongs to the last piece's turn; disconnectFromHost() still sends what is
            // waiting to be written before it closes.
            if (last && closeAfter)
                socket->disconnectFromHost();
        });
    }
}

// Framed by its length and sent without a close, so the connection may be kept after it. Tests
// that count connections rely on this.
const QByteArray okReply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";

} // namespace

// Qt Test runs a slot once, or once per row when a slot of the same name ending in _data fills a
// table for it. Each run builds its own manager, so no idle connection passes from one test or row
// to the next.
class TestCameraNetworkAccessManager : public QObject
{
    Q_OBJECT
private slots:
    void readsEveryFraming_data();
    void readsEveryFraming();
    void reportsFailures_data();
    void reportsFailures();
    void readsHeadersAsQtDoes_data();
    void readsHeadersAsQtDoes();
    void followsRedirects();
    void reusesOneConnection();
    void sendsOnceMoreWhenAnIdleConnectionWasClosed();
    void leavesAConnectionTheCameraSentMoreOn();
    void holdsNoMoreThanTheReadBufferSize();
    void handsOnALargeReplyInSlices();
    void goesWithItsRunningReplies();
    void leavesOtherRequestsToQt_data();
    void leavesOtherRequestsToQt();
};

// Each row is one raw reply, whether the server closes after it, the body a reader must get, and
// whether the connection may serve another request afterwards.
void TestCameraNetworkAccessManager::readsEveryFraming_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("closeAfter");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("kept");

    QTest::newRow("length") << okReply << false << QByteArray("hello") << true;
    // The text after the semicolon in "5;name=x" is no part of the size, and the trailer has to be
    // read up to its blank line: bytes left on the connection would keep it from being reused.
    QTest::newRow("chunked, with an extension and a trailer")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;name=x\r\nhello\r\n6\r\n world\r\n0\r\nX-Sum: 1\r\n\r\n")
        << false << QByteArray("hello world") << true;
    // The chunks win over the length, so the body is "hello" and not "hel". The server leaves the
    // connection open here, so it is the manager that has to drop it after a reply that states two
    // framings.
    QTest::newRow("chunked beside a length")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
        << false << QByteArray("hello") << false;
    // Each chunk takes six bytes to carry one, so 120000 bytes hold a body of 20000. The letters
    // run from a to z and start again, so a lost or doubled chunk shows in the comparison.
    QByteArray manyChunks = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 20000; ++i)
        manyChunks += "1\r\n" + QByteArray(1, char('a' + i % 26)) + "\r\n";
    QByteArray manyChunksBody;
    for (int i = 0; i < 20000; ++i)
        manyChunksBody += char('a' + i % 26);
    QTest::newRow("many small chunks") << manyChunks + "0\r\n\r\n" << false << manyChunksBody << true;
    // A 100 reply is not the answer: its header block is passed over, and status, length and body
    // come from the 200 that follows on the same connection.
    QTest::newRow("interim reply first")
        << QByteArray("HTTP/1.1 100 Continue\r\nX-Early: 1\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")
        << false << QByteArray("ok") << true;
    // With neither a length nor chunks only the close can end the body, so here the close is a
    // proper end and not an error, and no connection is left to keep.
    QTest::newRow("HTTP/1.0 until the close") << QByteArray("HTTP/1.0 200 OK\r\nContent-Type: video/mp4\r\n\r\nuntil the end")
                                              << true << QByteArray("until the end") << false;
    // HTTP/1.0 closes by default; the connection is kept only because the reply asks for it and
    // also states its length.
    QTest::newRow("HTTP/1.0 kept alive") << QByteArray("HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 3\r\n\r\nabc")
                                         << false << QByteArray("abc") << true;
    QTest::newRow("closed by the camera") << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 3\r\n\r\nabc")
                                          << true << QByteArray("abc") << false;
    QTest::newRow("bare line feeds") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 3\n\nabc") << false << QByteArray("abc") << true;
    // A 204 ends with its header although it has no length. The server does not close, so waiting
    // for a body would run into the time limit of fetch().
    QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << QByteArray() << true;
    // Transfer codings are tokens; chunked frames the body only as the last.
    QTest::newRow("chunked last of two codings, in any case")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: identity , Chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
        << false << QByteArray("hello") << true;
    // With no usable coding and no length the body runs to the close. Searching the header for
    // "chunked" as a substring would try to read "until the end" as a chunk size.
    QTest::newRow("a coding that only holds the word: until the close")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: notchunked\r\n\r\nuntil the end") << true
        << QByteArray("until the end") << false;
    // Handed on in slices, a turn of the event loop apart: the end of the
    // reply comes only after its last slice, whatever framed it.
    const QByteArray large = QByteArray(3 * 1024 * 1024, 'm') + "end";
    QTest::newRow("megabytes by length")
        << "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(large.size()) + "\r\n\r\n" + large << false << large
        << true;
    // The close may be heard while slices still wait to be handed on. The reply must still end
    // without an error and with every byte, not as a connection cut short.
    QTest::newRow("megabytes by length, closed at once")
        << "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(large.size()) + "\r\n\r\n" + large
        << true << large << false;
    QTest::newRow("megabytes until the close") << "HTTP/1.0 200 OK\r\n\r\n" + large << true << large << false;
    // The size line is in hexadecimal: 3145731 is written as "300003". The whole body is one
    // chunk, so slicing cannot lean on chunk borders.
    QTest::newRow("megabytes in one chunk, closed at once")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(large.size(), 16) + "\r\n" + large
            + "\r\n0\r\n\r\n"
        << true << large << false;
    // The two Transfer-Encoding lines count as one list, "chunked, gzip", whose last coding is not
    // chunked. So the 15 bytes that look like chunks are handed on as they are, and the length of
    // 2 does not cut them.
    QTest::newRow("chunked, then another coding: until the close, the length aside")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 2\r\nTransfer-Encoding: gzip\r\n\r\n"
                      "5\r\nhello\r\n0\r\n\r\n")
        << true << QByteArray("5\r\nhello\r\n0\r\n\r\n") << false;
}

void TestCameraNetworkAccessManager::readsEveryFraming()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, closeAfter);
    QFETCH(QByteArray, body);
    QFETCH(bool, kept);
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) { writeInPieces(socket, reply, closeAfter); });
    CameraNetworkAccessManager manager;
    const Fetched fetched = fetch(manager, transferRequest(server.url("/videos/DCIM/100GOPRO/GOPR0001.MP4")));
    QCOMPARE(fetched.error, QNetworkReply::NoError);
    QCOMPARE(fetched.body, body);
    // A camera that closes right after a reply framed by itself (a length
    // or chunks, with no "Connection: close") is heard only once its close
    // arrives, which may be after the reply's end: the connection then goes
    // from the idle ones.
    QTRY_COMPARE(manager.idleConnectionCount(), kept ? 1 : 0);
}

// Each row holds what the server writes, the error code, a fragment that the error text must
// contain, and the body that can still be read. The replies "refused" and "no route" are never
// sent: they tell the test to aim at another address.
void TestCameraNetworkAccessManager::reportsFailures_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("body");

    // 100 bytes are promised and five come before the close: the reply fails, yet the five stay
    // readable.
    QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort") << int(QNetworkReply::RemoteHostClosedError)
                               << "Connection closed" << QByteArray("short");
    QTest::newRow("closed unanswered") << QByteArray() << int(QNetworkReply::RemoteHostClosedError) << "Connection closed" << QByteArray();
    QTest::newRow("not found, its page still readable")
        << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nNot Found") << int(QNetworkReply::ContentNotFoundError)
        << "server replied: Not Found" << QByteArray("Not Found");
    QTest::newRow("server error") << QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n")
                                  << int(QNetworkReply::InternalServerError) << "server replied: Internal Server Error" << QByteArray();
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n") << int(QNetworkReply::ProtocolFailure) << "not HTTP" << QByteArray();
    // No line end ever follows the long header, so the limit has to apply while the block is still
    // growing. The next row completes the same header, and must be refused for its size although
    // it could be parsed.
    QTest::newRow("header that never ends") << "HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(70000, 'a')
                                            << int(QNetworkReply::ProtocolFailure) << "never ends" << QByteArray();
    QTest::newRow("header block that ends, too large")
        << "HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(70000, 'a') + "\r\nContent-Length: 2\r\n\r\nok"
        << int(QNetworkReply::ProtocolFailure) << "header too large" << QByteArray();
    // 7000 lines of 20 bytes make 140000 bytes with no single long line, so the limit has to count
    // the whole block and not line by line.
    QByteArray manyLines = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < 7000; ++i)
        manyLines += "X-Line: 0123456789\r\n";
    QTest::newRow("many header lines, too large")
        << manyLines + "Content-Length: 2\r\n\r\nok" << int(QNetworkReply::ProtocolFailure) << "header too large" << QByteArray();
    QTest::newRow("broken chunk") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")
                                  << int(QNetworkReply::ProtocolFailure) << "chunked encoding" << QByteArray();
    // Lengths of 3 and 4 leave no certain end, so neither is chosen and no body is handed on.
    QTest::newRow("two lengths") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd")
                                 << int(QNetworkReply::ProtocolFailure) << "invalid length" << QByteArray();
    // The redirect policy would allow a step from HTTP to HTTPS, but the direct transfer reports
    // such a target as an error and does not go there.
    QTest::newRow("redirect to HTTPS") << QByteArray("HTTP/1.1 302 Found\r\nLocation: https://127.0.0.1/x\r\nContent-Length: 0\r\n\r\n")
                                       << int(QNetworkReply::ProtocolUnknownError) << "not followed" << QByteArray();
    QTest::newRow("redirect to itself") << QByteArray("HTTP/1.1 302 Found\r\nLocation: /file\r\nContent-Length: 0\r\n\r\n")
                                        << int(QNetworkReply::TooManyRedirectsError) << "Too many redirects" << QByteArray();
    QTest::newRow("refused") << QByteArray("refused") << int(QNetworkReply::ConnectionRefusedError) << "Connection refused" << QByteArray();
    // TCP refuses a multicast address inside connect() (ENETUNREACH), before
    // any packet leaves: the socket fails inside connectToHost, as when the
    // camera's network has gone.
    QTest::newRow("no route, failing at once") << QByteArray("no route") << int(QNetworkReply::UnknownNetworkError)
                                               << "Network unreachable" << QByteArray();
}

void TestCameraNetworkAccessManager::reportsFailures()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, error);
    QFETCH(QString, text);
    QFETCH(QByteArray, body);
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        socket->write(reply);
        // These statuses leave the connection open, so the reply has to end by its own length and
        // the error must come from the status. For the other rows the close follows at once, and
        // in some it is the failure being tested.
        if (!reply.startsWith("HTTP/1.1 404") && !reply.startsWith("HTTP/1.1 302") && !reply.startsWith("HTTP/1.1 500"))
            socket->disconnectFromHost();
    });
    QString url = server.url("/file");
    // The URL takes the port while the server still listens; after close() nothing accepts on it,
    // so the connection is refused.
    if (reply == "refused") {
        url = QStringLiteral("http://127.0.0.1:%1/file").arg(server.port());
        server.close();
    }
    if (reply == "no route")
        url = QStringLiteral("http://224.0.0.1:%1/file").arg(server.port());
    CameraNetworkAccessManager manager;
    QNetworkRequest request = transferRequest(url);
    // Keeps the row that redirects to itself short: the reply gives up after a few rounds.
    request.setMaximumRedirectsAllowed(3);
    const Fetched fetched = fetch(manager, request);
    // A failure found while get() is still running, as in the "no route" row, must be announced
    // later. A finished() sent inside get() would reach no receiver, and a caller waiting for it
    // would hang.
    QVERIFY2(fetched.heard, qPrintable(fetched.errorText));
    QCOMPARE(int(fetched.error), error);
    QVERIFY2(fetched.errorText.contains(text), qPrintable(fetched.errorText));
    QCOMPARE(fetched.body, body);
}

void TestCameraNetworkAccessManager::readsHeadersAsQtDoes_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("folded with spaces")
        << QByteArray("HTTP/1.1 200 OK\r\nX-Note: one\r\n   two  \r\nContent-Length: 3\r\n\r\nabc");
    QTest::newRow("folded with a tab, twice")
        << QByteArray("HTTP/1.1 200 OK\r\nX-Note: one\r\n\ttwo\r\n three\r\nContent-Length: 3\r\n\r\nabc");
    // The value stands on the continuation line alone. Unless the lines are joined before the
    // length is read, the body "abc" has no known end on a connection that stays open.
    QTest::newRow("a folded length")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length:\r\n 3\r\nX-After: 1\r\n\r\nabc");
    QTest::newRow("repeated names") << QByteArray("HTTP/1.1 200 OK\r\nX-A: 1\r\nX-A: 2\r\nContent-Length: 3\r\n\r\nabc");
}

// Qt's own reader is the reference for what a camera's untidy header means.
void TestCameraNetworkAccessManager::readsHeadersAsQtDoes()
{
    QFETCH(QByteArray, reply);
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) { writeInPieces(socket, reply, false); });
    QNetworkAccessManager qtStack;
    CameraNetworkAccessManager direct;
    // Index 0 holds what Qt's stack read and index 1 what the direct transfer read, in the order
    // of the managers below.
    QList<QNetworkReply::RawHeaderPair> headers[2];
    QByteArray bodies[2];
    QNetworkAccessManager* managers[2] = {&qtStack, &direct};
    for (int i = 0; i < 2; ++i) {
        // The same marked request serves both, as the mark means nothing to a plain
        // QNetworkAccessManager.
        std::unique_ptr<QNetworkReply> answer(managers[i]->get(transferRequest(server.url("/file"))));
        QSignalSpy finished(answer.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(TestTime::ms(10000)));
        QCOMPARE(answer->error(), QNetworkReply::NoError);
        headers[i] = answer->rawHeaderPairs();
        bodies[i] = answer->readAll();
    }
    // Compares names, values and their order, so folded lines must be joined, and repeated names
    // listed, just as Qt does it.
    QCOMPARE(headers[1], headers[0]);
    QCOMPARE(bodies[1], bodies[0]);
}

void TestCameraNetworkAccessManager::followsRedirects()
{
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray& request) {
        // The space after the path makes this match "/file" alone, so the redirected request falls
        // through to the plain answer.
        if (request.startsWith("GET /file "))
            socket->write("HTTP/1.1 301 Moved Permanently\r\nLocation: moved?x=1\r\nContent-Length: 5\r\n\r\nmoved");
        else
            socket->write(okReply);
    });
    CameraNetworkAccessManager manager;
    const Fetched fetched = fetch(manager, transferRequest(server.url("/file")));
    QCOMPARE(fetched.error, QNetworkReply::NoError);
    QCOMPARE(fetched.body, QByteArray("hello"));
    // "moved?x=1" is relative: resolved against "/file" it gives "/moved?x=1", query included, and
    // the reply's url() names that final address.
    QCOMPARE(fetched.url, QUrl(server.url("/moved?x=1")));
    QCOMPARE(server.requests().size(), 2);
    QVERIFY(server.requests().at(1).startsWith("GET /moved?x=1 HTTP/1.1\r\n"));

    // With the manual policy the 301 is itself the answer, so its status and its body "moved"
    // reach the caller.
    QNetworkRequest manual = transferRequest(server.url("/file"));
    manual.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const Fetched unfollowed = fetch(manager, manual);
    QCOMPARE(unfollowed.status, 301);
    QCOMPARE(unfollowed.body, QByteArray("moved"));
}

void TestCameraNetworkAccessManager::reusesOneConnection()
{
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) { socket->write(okReply); });
    CameraNetworkAccessManager manager;
    QNetworkRequest ranged = transferRequest(server.url("/videos/DCIM/100GOPRO/GOPR0002.JPG"));
    ranged.setRawHeader("Range", "bytes=10-");
    // Two plain requests, then one with a Range. Each fetch ends before the next starts, so a
    // single connection is enough for the three.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(fetch(manager, i == 2 ? ranged : transferRequest(server.url("/videos/DCIM/100GOPRO/GOPR0001.JPG"))).body,
                 QByteArray("hello"));
    QCOMPARE(server.sockets().size(), 1);
    QCOMPARE(server.requests().size(), 3);
    const QByteArray request = server.requests().at(2);
    QVERIFY(request.startsWith("GET /videos/DCIM/100GOPRO/GOPR0002.JPG HTTP/1.1\r\n"));
    QCOMPARE(requestHeader(request, "Host"), QStringLiteral("127.0.0.1:%1").arg(server.port()).toLatin1());
    QCOMPARE(requestHeader(request, "Range"), QByteArray("bytes=10-"));
    // The direct transfer writes its request itself, so the headers that Qt would add, Host with
    // its port and Connection, are checked here along with the caller's Range.
    QCOMPARE(requestHeader(request, "Connection"), QByteArray("Keep-Alive"));
    QCOMPARE(manager.idleConnectionCount(), 1);
}

// A camera may close a kept-alive connection just as the next request goes
// out; that request gets one new connection, no more.
void TestCameraNetworkAccessManager::sendsOnceMoreWhenAnIdleConnectionWasClosed()
{
    // Each connection answers its first request only, while answers last.
    QSet<QTcpSocket*> answeredOn;
    bool answering = true;
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        if (answering && !answeredOn.contains(socket)) {
            answeredOn.insert(socket);
            socket->write(okReply);
        } else {
            socket->abort();
        }
    });
    CameraNetworkAccessManager manager;
    QCOMPARE(fetch(manager, transferRequest(server.url("/a"))).body, QByteArray("hello"));
    QCOMPARE(fetch(manager, transferRequest(server.url("/b"))).body, QByteArray("hello"));
    // "/a" is answered on the first connection. "/b" goes out on the same one, is cut off, and is
    // sent again on a second: two connections, three requests.
    QCOMPARE(server.sockets().size(), 2);
    QCOMPARE(server.requests().size(), 3);

    // Now new connections fail too. "/c" is cut off on the idle second connection and again on a
    // new third one, and then the error is reported: three connections, five requests. A retry
    // without a bound would never end.
    answering = false;
    QCOMPARE(fetch(manager, transferRequest(server.url("/c"))).error, QNetworkReply::RemoteHostClosedError);
    QCOMPARE(server.sockets().size(), 3);
    QCOMPARE(server.requests().size(), 5);
}

// The next request may leave before the event loop has read what the camera
// sent on the idle connection meanwhile; those bytes are no reply to it.
void TestCameraNetworkAccessManager::leavesAConnectionTheCameraSentMoreOn()
{
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) { socket->write(okReply); });
    CameraNetworkAccessManager manager;
    QCOMPARE(fetch(manager, transferRequest(server.url("/a"))).body, QByteArray("hello"));
    QCOMPARE(manager.idleConnectionCount(), 1);
    QTcpSocket* camera = server.sockets().at(0);
    camera->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nstale");
    // flush() hands the bytes to the system without turning the event loop, so the manager has
    // heard nothing of them when the next get() starts.
    QVERIFY(camera->flush());
    // The stale reply is as long as the real one and well formed, so only the text shows which was
    // read. The second connection below shows that the first was given up.
    QCOMPARE(fetch(manager, transferRequest(server.url("/b"))).body, QByteArray("hello"));
    QCOMPARE(server.sockets().size(), 2);
}

void TestCameraNetworkAccessManager::holdsNoMoreThanTheReadBufferSize()
{
    QByteArray body(2 * 1024 * 1024, Qt::Uninitialized);
    // The values shift by one every 4096 bytes, so a block put in the wrong place shows: byte 0 is
    // 0 and byte 4096 is 1.
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 13 + i / 4096);
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    });
    CameraNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(transferRequest(server.url("/big"))));
    constexpr qint64 limit = 64 * 1024;
    // Set before the event loop turns again, so the limit holds before any of the body can be
    // handed on.
    reply->setReadBufferSize(limit);
    qint64 mostHeld = 0;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] { mostHeld = qMax(mostHeld, reply->bytesAvailable()); });
    // A reader slower than the camera.
    QByteArray read;
    QTimer reader;
    // Reads on a timer and not on readyRead, so that the reply's buffer fills up. At 16 KiB a time
    // the 2 MiB body takes at least 128 reads, and the transfer must go on each time there is room
    // again.
    QObject::connect(&reader, &QTimer::timeout, [&] { read += reply->read(16 * 1024); });
    reader.start(1);
    // The reply can end with bytes still unread, so the end alone is not enough: the reader has to
    // empty it as well.
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished() && reply->bytesAvailable() == 0, 20000);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(read.size(), body.size());
    QVERIFY(read == body);
    QVERIFY2(mostHeld <= limit, qPrintable(QString::number(mostHeld)));
}

// A reply of megabytes that arrives faster than it is read is handed on a
// slice per turn of the event loop, so the window is never held for the copy.
void TestCameraNetworkAccessManager::handsOnALargeReplyInSlices()
{
    const QByteArray body(4 * 1024 * 1024, 'b');
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    });
    CameraNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(transferRequest(server.url("/big"))));
    qint64 mostHanded = 0;
    QByteArray read;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        // Measured before readAll() empties the reply, so each value is what came since the last
        // signal, one turn's slice.
        mostHanded = qMax(mostHanded, reply->bytesAvailable());
        read += reply->readAll();
    });
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    // Nothing is read after the end here, so this also checks that each slice was announced by a
    // readyRead before the reply finished.
    QVERIFY(read == body);
    QVERIFY2(mostHanded <= DirectHttpReply::MaxBytesPerTurn, qPrintable(QString::number(mostHanded)));
}

// At the end of the program the shared manager may go while a transfer runs.
void TestCameraNetworkAccessManager::goesWithItsRunningReplies()
{
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        // Three of ten promised bytes, and no close: the reply keeps running for as long as the
        // test needs it to.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
    });
    auto* manager = new CameraNetworkAccessManager;
    // A QPointer and not a unique_ptr: the manager has to delete the reply, and the pointer turns
    // null when it does.
    QPointer<QNetworkReply> reply(manager->get(transferRequest(server.url("/videos/DCIM/100GOPRO/GOPR0001.MP4"))));
    QTRY_VERIFY(reply->bytesAvailable() > 0);
    delete manager;
    QVERIFY(reply.isNull());
}

// The last column tells whether the direct transfer must take the request. The first row carries a
// proper Range header, so the last row differs from it only by the line break inside the value.
void TestCameraNetworkAccessManager::leavesOtherRequestsToQt_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("post");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("direct");
    QTest::newRow("a marked HTTP GET") << "http://127.0.0.1:9/f" << true << false << QByteArray("bytes=1-") << true;
    QTest::newRow("an unmarked GET") << "http://127.0.0.1:9/f" << false << false << QByteArray() << false;
    QTest::newRow("a POST") << "http://127.0.0.1:9/f" << true << true << QByteArray() << false;
    QTest::newRow("HTTPS") << "https://127.0.0.1:9/f" << true << false << QByteArray() << false;
    QTest::newRow("a header that breaks its line") << "http://127.0.0.1:9/f" << true << false
                                                   << QByteArray("bytes=1-\r\nX-Smuggled: 1") << false;
}

void TestCameraNetworkAccessManager::leavesOtherRequestsToQt()
{
    QFETCH(QString, url);
    QFETCH(bool, marked);
    QFETCH(bool, post);
    QFETCH(QByteArray, header);
    QFETCH(bool, direct);
    CameraNetworkAccessManager manager;
    QNetworkRequest request = transferRequest(url);
    // Replaces the mark set by transferRequest(), so a request with the attribute present but
    // false is covered too.
    request.setAttribute(CameraNetworkAccessManager::DirectTransferAttribute, marked);
    if (!header.isEmpty())
        request.setRawHeader("Range", header);
    std::unique_ptr<QNetworkReply> reply(post ? manager.post(request, QByteArray("x")) : manager.get(request));
    // The type of the reply tells which road was taken. It is known as soon as the call returns,
    // so no server has to answer.
    QCOMPARE(qobject_cast<DirectHttpReply*>(reply.get()) != nullptr, direct);
    reply->abort();
}

// Supplies a main() with a QCoreApplication, enough for sockets and timers without a display. The
// .moc file has to be included because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestCameraNetworkAccessManager)
#include "tst_cameranetworkaccessmanager.moc"
