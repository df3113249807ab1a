// How every kind of camera misbehaviour ends a request, for both transports.

#include "camera/cameranetworkaccessmanager.h"
#include "camera/httpdownloader.h"
#include "camera/socketdownloader.h"
#include "loopbackserver.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Http goes through Qt's own stack, Direct through the shared manager's own
// reader of plain HTTP.
enum class Transport { Socket, Http, Direct };
// NoConnection, Refused and NoRoute come from the host and port that outcome() picks; the others
// are played by the handler that script() installs.
enum class Camera { AnswersAndCloses, NoConnection, Refused, NoRoute, SlowFirstByte, Stall, EarlyClose, HttpError, Oversized };

// TCP refuses to connect to a multicast address inside connect() itself
// (ENETUNREACH) before any packet leaves: a failure at once, as when the only
// network went away, on any machine.
const QString noRouteHost = QStringLiteral("224.0.0.1");

// Used both as what the server sends and as what the table expects back.
const QByteArray body = "{\"status\":{\"1\":1}}";

// A listener whose accept queue is full, so new connection attempts get no
// answer and stay pending.
class FullBacklogListener
{
public:
    // Opens a listening socket that nothing here ever accepts from and fills its queue. Plain
    // socket calls are used because a QTcpServer would take connections in by itself. After this
    // the port is known and the queue is taken up, so the downloader can be pointed at it.
    FullBacklogListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and bind() has the system choose one.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_fd, 0);
        // getsockname() reads the room available from length and writes the size back, and fills
        // in the port that was chosen.
        socklen_t length = sizeof(address);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        // The port is in network byte order and has to be turned round for Qt.
        m_port = ntohs(address.sin_port);
        // A backlog of 0 can still let a connection in, so several fillers use up the room before
        // the downloader tries.
        for (int i = 0; i < 3; ++i) {
            auto* filler = new QTcpSocket(&m_fillers);
            filler->connectToHost(QHostAddress::LocalHost, m_port);
        }
        // connectToHost() merely starts the connection; the event loop has to run for the fillers
        // to get into the queue.
        QTest::qWait(100);
    }
    // Closes the listener first; the fillers go afterwards, when the members are destroyed.
    ~FullBacklogListener() { ::close(m_fd); }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    // Parent of the filler sockets, which keeps them open as long as the listener and deletes them
    // with it.
    QObject m_fillers;
};

// Finds a port where nothing listens by letting the system assign one and giving it up again. The
// number is read before close(), since a closed server no longer has one.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void script(LoopbackServer& server, Camera camera)
{
    // The camera is captured by value because the handler runs long after script() has returned.
    server.setHandler([camera](QTcpSocket* socket, const QByteArray&) {
        QPointer<QTcpSocket> guarded(socket);
        switch (camera) {
        case Camera::AnswersAndCloses:
            LoopbackServer::reply(socket, "200 OK", body);
            break;
        case Camera::SlowFirstByte:
            // Later than the 400 ms time-out in outcome(), so the reply comes after the request
            // was given up. The socket may be gone by then, hence the guard.
            QTimer::singleShot(1500, socket, [guarded] {
                if (guarded)
                    LoopbackServer::reply(guarded, "200 OK", body);
            });
            break;
        case Camera::Stall:
            // Promises 1000 bytes, sends 10 and leaves the connection open, so a time-out has to
            // end it.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
            break;
        case Camera::EarlyClose:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
            // Closes once the pending bytes are written, so the same 10 bytes arrive, followed by
            // the end of the connection.
            socket->disconnectFromHost();
            break;
        case Camera::HttpError:
            LoopbackServer::reply(socket, "404 Not Found", "no such thing");
            break;
        case Camera::Oversized:
            // 307200 bytes against the cap of 262144 that outcome() sets.
            LoopbackServer::reply(socket, "200 OK", QByteArray(300 * 1024, 'x'));
            break;
        // Requests in these cases go to another port or host, so there is nothing to answer.
        case Camera::NoConnection:
        case Camera::Refused:
        case Camera::NoRoute:
            break;
        }
    });
}

// A reply that ends inside the manager's get() or head(), or one whose
// abort() says nothing: the downloader still ends each transfer once.
class UnheardReply : public QNetworkReply
{
public:
    // With endAtOnce the reply runs through its whole end while it is being built. Nobody can be
    // connected to it yet, so its signals go unheard, and the downloader has to notice from the
    // state of the reply that it is over.
    UnheardReply(bool endAtOnce, QObject* parent)
        : QNetworkReply(parent)
    {
        QIODevice::open(QIODevice::ReadOnly);
        if (!endAtOnce)
            return;
        // Error and finished state are set before the signals, as a listener would expect to find
        // them.
        setError(UnknownNetworkError, QStringLiteral("Network unreachable"));
        setFinished(true);
        emit errorOccurred(UnknownNetworkError);
        emit finished();
    }
    // A usual reply would emit finished() here. This one stays silent, so a downloader that waits
    // for the signal after aborting would hang.
    void abort() override {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

// Answers whatever is asked with an UnheardReply and opens no connection.
class UnheardManager : public QNetworkAccessManager
{
public:
    explicit UnheardManager(bool endAtOnce) : m_endAtOnce(endAtOnce) {}

protected:
    // get() and head() both come through here, so the plain download and the probe before a resume
    // meet the same kind of reply.
    QNetworkReply* createRequest(Operation, const QNetworkRequest&, QIODevice*) override
    {
        // The manager is the parent, so a reply that nobody deletes goes with it at the latest.
        return new UnheardReply(m_endAtOnce, this);
    }

private:
    bool m_endAtOnce;
};

} // namespace

// Lets QVariant hold the enums, which the test table and QFETCH need. It has to stand at global
// scope, outside the namespace.
Q_DECLARE_METATYPE(Transport)
Q_DECLARE_METATYPE(Camera)

class TestTransportOutcomes : public QObject
{
    Q_OBJECT
private slots:
    void outcome_data();
    void outcome();
    void everyTransferEnds_data();
    void everyTransferEnds();
};

void TestTransportOutcomes::outcome_data()
{
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<Camera>("camera");
    QTest::addColumn<int>("result");
    // Text that the message of a failed operation must hold; for the raw
    // transport, the reason a complete reply is not usable, or why the
    // request failed.
    QTest::addColumn<QString>("problem");
    // How the delivered data must begin; an empty value means that there must be no data at all.
    QTest::addColumn<QByteArray>("dataStart");

    const int ok = AbstractDownloader::DownloadResult_Ok;
    const int error = AbstractDownloader::DownloadResult_Error;
    using T = Transport;
    using C = Camera;
    // The raw transport delivers status line and headers too, so its rows expect "HTTP/1.1", while
    // the rows for the other transports expect the bare body.
    QTest::newRow("socket: answers and closes") << T::Socket << C::AnswersAndCloses << ok << "" << QByteArray("HTTP/1.1 200 OK");
    QTest::newRow("socket: no connection") << T::Socket << C::NoConnection << error << "did not answer in time" << QByteArray();
    QTest::newRow("socket: refused") << T::Socket << C::Refused << error << "refused the connection" << QByteArray();
    QTest::newRow("socket: no route") << T::Socket << C::NoRoute << error << "cannot be reached" << QByteArray();
    QTest::newRow("socket: slow first byte") << T::Socket << C::SlowFirstByte << error << "did not answer in time" << QByteArray();
    QTest::newRow("socket: stall keeps what came") << T::Socket << C::Stall << error << "did not answer in time" << QByteArray("HTTP/1.1 200 OK");
    // Ok in spite of the missing bytes: the raw transport treats the close as the end of the reply
    // and leaves the verdict to replyProblem(). The same behaviour is an error in the http rows.
    QTest::newRow("socket: early close") << T::Socket << C::EarlyClose << ok << "cut off (10 of 1000 bytes)" << QByteArray("HTTP/1.1 200 OK");
    QTest::newRow("socket: http error") << T::Socket << C::HttpError << ok << "HTTP status 404 Not Found" << QByteArray("HTTP/1.1 404");
    QTest::newRow("socket: oversized") << T::Socket << C::Oversized << error << "too large" << QByteArray("HTTP/1.1 200 OK");

    QTest::newRow("http: answers and closes") << T::Http << C::AnswersAndCloses << ok << "" << body;
    QTest::newRow("http: no connection") << T::Http << C::NoConnection << error << "Connection timeout." << QByteArray();
    QTest::newRow("http: refused") << T::Http << C::Refused << error << "Other error. Message:" << QByteArray();
    QTest::newRow("http: no route") << T::Http << C::NoRoute << error << "Other error. Message:" << QByteArray();
    QTest::newRow("http: slow first byte") << T::Http << C::SlowFirstByte << error << "Connection timeout." << QByteArray();
    QTest::newRow("http: stall") << T::Http << C::Stall << error << "The transfer stalled." << QByteArray("0123456789");
    QTest::newRow("http: early close") << T::Http << C::EarlyClose << error << "Other error. Message:" << QByteArray("0123456789");
    // The text the server sends with the 404 must not be handed over as if it were the file.
    QTest::newRow("http: http error") << T::Http << C::HttpError << error << "Not Found" << QByteArray();
    // What arrived within the cap may stay in the buffer.
    QTest::newRow("http: oversized") << T::Http << C::Oversized << error << "The reply is too large." << QByteArray("x");

    QTest::newRow("direct: answers and closes") << T::Direct << C::AnswersAndCloses << ok << "" << body;
    QTest::newRow("direct: no connection") << T::Direct << C::NoConnection << error << "Connection timeout." << QByteArray();
    QTest::newRow("direct: refused") << T::Direct << C::Refused << error << "Connection refused" << QByteArray();
    QTest::newRow("direct: no route") << T::Direct << C::NoRoute << error << "Network unreachable" << QByteArray();
}

// Sets up one kind of camera, runs a single request through the chosen transport and checks that
// it ends once, with the expected result, data and reason. Socket has its own branch, since its
// signal carries bytes; Http and Direct share HttpDownloader, whose signal carries a device and a
// message, and differ in the manager.
void TestTransportOutcomes::outcome()
{
    QFETCH(Transport, transport);
    QFETCH(Camera, camera);
    QFETCH(int, result);
    QFETCH(QString, problem);
    QFETCH(QByteArray, dataStart);

    LoopbackServer server;
    script(server, camera);
    FullBacklogListener* backlog = camera == Camera::NoConnection ? new FullBacklogListener : nullptr;
    // NoRoute also takes the server's port, but with a host that can't be reached the number
    // doesn't matter.
    const quint16 port = camera == Camera::Refused ? closedPort() : backlog ? backlog->port() : server.port();
    const QString host = camera == Camera::NoRoute ? noRouteHost : QStringLiteral("127.0.0.1");
    const int timeoutMs = 400;
    const qint64 memoryCap = 256 * 1024;

    if (transport == Transport::Socket) {
        SocketDownloader downloader(nullptr);
        downloader.setMaxReplySize(memoryCap);
        QSignalSpy finished(&downloader, &SocketDownloader::downloadFinished);
        downloader.startDownload(timeoutMs, "/gp/gpControl/status", host, port, {});
        // True for NoRoute as well, so a failure inside connect() may not finish the request
        // before startDownload() returns; the spy's wait() below relies on that too.
        QVERIFY(downloader.isBusy());
        QVERIFY(finished.wait(TestTime::ms(5000)));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!downloader.isBusy());
        const QByteArray data = finished.at(0).at(0).toByteArray();
        QCOMPARE(finished.at(0).at(1).value<AbstractDownloader::DownloadResult>(), result);
        QVERIFY2(data.startsWith(dataStart), data.left(40).constData());
        // startsWith() accepts an empty prefix for any data, so emptiness needs its own check.
        if (dataStart.isEmpty())
            QVERIFY(data.isEmpty());
        if (result == AbstractDownloader::DownloadResult_Ok)
            QVERIFY2(SocketDownloader::replyProblem(data).contains(problem), qPrintable(SocketDownloader::replyProblem(data)));
        // contains("") is true for any text, so a row without a problem must also show that none
        // was found.
        if (result == AbstractDownloader::DownloadResult_Ok && problem.isEmpty())
            QVERIFY(SocketDownloader::replyProblem(data).isEmpty());
        if (result == AbstractDownloader::DownloadResult_Error) {
            const QString why = AbstractDownloader::failureText(downloader.failure());
            QVERIFY2(why.contains(problem), qPrintable(why));
        }
    } else {
        // Declared before the downloader, so it is destroyed after it.
        std::unique_ptr<QNetworkAccessManager> manager(transport == Transport::Direct ? new CameraNetworkAccessManager
                                                                                       : new QNetworkAccessManager);
        HttpDownloader downloader(nullptr, manager.get());
        downloader.set_timeout(timeoutMs);
        // Two limits with the same value but different messages: the slow first byte row ends with
        // "Connection timeout.", the stall after 10 bytes with "The transfer stalled."
        downloader.setInactivityTimeout(timeoutMs);
        downloader.setMaxMemoryReplySize(memoryCap);
        QSignalSpy finished(&downloader, &HttpDownloader::downloadFinished);
        downloader.download(QStringLiteral("http://%1:%2/file").arg(host).arg(port));
        QVERIFY(downloader.isBusy());
        QVERIFY(finished.wait(TestTime::ms(5000)));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!downloader.isBusy());
        QCOMPARE(finished.at(0).at(1).value<AbstractDownloader::DownloadResult>(), result);
        const QString message = finished.at(0).at(2).toString();
        QVERIFY2(message.contains(problem), qPrintable(message));
        // A message goes with a failure and with nothing else, in both directions.
        QCOMPARE(message.isEmpty(), result == AbstractDownloader::DownloadResult_Ok);
        // What a camera operation tells the user of no route.
        if (camera == Camera::NoRoute)
            QCOMPARE(downloader.failure(), AbstractDownloader::Failure::Unreachable);
        QIODevice* device = finished.at(0).at(0).value<QIODevice*>();
        // The position may be wherever the downloader left it, so go back to the start before
        // reading.
        device->seek(0);
        const QByteArray data = device->readAll();
        // The device belongs to whoever receives the signal, here the test.
        delete device;
        // How much of an oversized reply was kept is left open, so just the upper limit is checked
        // and not how the data begins.
        if (camera == Camera::Oversized)
            QVERIFY(data.size() <= memoryCap);
        else
            QVERIFY2(data.startsWith(dataStart), data.left(40).constData());
        if (dataStart.isEmpty())
            QVERIFY(data.isEmpty());
    }
    // Null in the cases without a full queue, where delete does nothing.
    delete backlog;
}

// endAtOnce picks the reply that is over before get() or head() returns; otherwise it never ends
// by itself and ignores abort(). With resume the download starts with a head() probe.
void TestTransportOutcomes::everyTransferEnds_data()
{
    QTest::addColumn<bool>("endAtOnce");
    QTest::addColumn<bool>("resume");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    const int error = AbstractDownloader::DownloadResult_Error;
    QTest::newRow("ended inside get()") << true << false << false << error << "Network unreachable";
    QTest::newRow("probe ended inside head()") << true << true << false << error << "Network unreachable";
    QTest::newRow("deaf to abort: time-out") << false << false << false << error << "Connection timeout.";
    QTest::newRow("deaf to abort: cancel") << false << false << true << int(AbstractDownloader::DownloadResult_Canceled)
                                           << "Download canceled.";
    QTest::newRow("probe deaf to abort: cancel") << false << true << true
                                                 << int(AbstractDownloader::DownloadResult_Canceled) << "Download canceled.";
}

// Runs HttpDownloader on replies that send no usable signal, so an end has to come from the
// downloader's own checks, its time-out or cancelDownload().
void TestTransportOutcomes::everyTransferEnds()
{
    QFETCH(bool, endAtOnce);
    QFETCH(bool, resume);
    QFETCH(bool, cancel);
    QFETCH(int, result);
    QFETCH(QString, message);
    UnheardManager manager(endAtOnce);
    HttpDownloader downloader(nullptr, &manager);
    downloader.set_timeout(200);
    QBuffer partial;
    partial.setData("already here");
    QSignalSpy finished(&downloader, &HttpDownloader::downloadFinished);
    // Nothing is contacted, as the manager makes no connection; the address just has to be a valid
    // one.
    downloader.download(QStringLiteral("http://127.0.0.1:9/file"), resume, resume ? &partial : nullptr);
    // Even a reply that ended inside get() must leave the downloader busy here, with its end
    // reported later from the event loop.
    QVERIFY(downloader.isBusy());
    if (cancel)
        downloader.cancelDownload();
    // Looks at the count itself, so an end already reported during cancelDownload() is seen too,
    // which a spy's wait() would miss.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    QVERIFY(!downloader.isBusy());
    QCOMPARE(finished.at(0).at(1).value<AbstractDownloader::DownloadResult>(), result);
    QVERIFY2(finished.at(0).at(2).toString().contains(message), qPrintable(finished.at(0).at(2).toString()));
    // Without resume the device was made by the downloader and is the test's to delete. With
    // resume the target is the buffer on the stack, which must not be deleted.
    if (!resume)
        delete finished.at(0).at(0).value<QIODevice*>();
}

// The class is defined in this source file, so its moc output has to be included below.
QTEST_MAIN(TestTransportOutcomes)
#include "tst_transportoutcomes.moc"
