// How every kind of camera misbehaviour ends a request, for both transports.

#include "camera/httpdownloader.h"
#include "camera/socketdownloader.h"
#include "loopbackserver.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

enum class Transport { Socket, Http };
enum class Camera { AnswersAndCloses, NoConnection, Refused, SlowFirstByte, Stall, EarlyClose, HttpError, Oversized };

const QByteArray body = "{\"status\":{\"1\":1}}";

// A listener whose accept queue is full, so new connection attempts get no
// answer and stay pending.
class FullBacklogListener
{
public:
    FullBacklogListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_fd, 0);
        socklen_t length = sizeof(address);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        for (int i = 0; i < 3; ++i) {
            auto* filler = new QTcpSocket(&m_fillers);
            filler->connectToHost(QHostAddress::LocalHost, m_port);
        }
        QTest::qWait(100);
    }
    ~FullBacklogListener() { ::close(m_fd); }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    QObject m_fillers;
};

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
    server.setHandler([camera](QTcpSocket* socket, const QByteArray&) {
        QPointer<QTcpSocket> guarded(socket);
        switch (camera) {
        case Camera::AnswersAndCloses:
            LoopbackServer::reply(socket, "200 OK", body);
            break;
        case Camera::SlowFirstByte:
            QTimer::singleShot(1500, socket, [guarded] {
                if (guarded)
                    LoopbackServer::reply(guarded, "200 OK", body);
            });
            break;
        case Camera::Stall:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
            break;
        case Camera::EarlyClose:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
            socket->disconnectFromHost();
            break;
        case Camera::HttpError:
            LoopbackServer::reply(socket, "404 Not Found", "no such thing");
            break;
        case Camera::Oversized:
            LoopbackServer::reply(socket, "200 OK", QByteArray(300 * 1024, 'x'));
            break;
        case Camera::NoConnection:
        case Camera::Refused:
            break;
        }
    });
}

} // namespace

Q_DECLARE_METATYPE(Transport)
Q_DECLARE_METATYPE(Camera)

class TestTransportOutcomes : public QObject
{
    Q_OBJECT
private slots:
    void outcome_data();
    void outcome();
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
    QTest::addColumn<QByteArray>("dataStart");

    const int ok = AbstractDownloader::DownloadResult_Ok;
    const int error = AbstractDownloader::DownloadResult_Error;
    using T = Transport;
    using C = Camera;
    QTest::newRow("socket: answers and closes") << T::Socket << C::AnswersAndCloses << ok << "" << QByteArray("HTTP/1.1 200 OK");
    QTest::newRow("socket: no connection") << T::Socket << C::NoConnection << error << "did not answer in time" << QByteArray();
    QTest::newRow("socket: refused") << T::Socket << C::Refused << error << "refused the connection" << QByteArray();
    QTest::newRow("socket: slow first byte") << T::Socket << C::SlowFirstByte << error << "did not answer in time" << QByteArray();
    QTest::newRow("socket: stall keeps what came") << T::Socket << C::Stall << error << "did not answer in time" << QByteArray("HTTP/1.1 200 OK");
    QTest::newRow("socket: early close") << T::Socket << C::EarlyClose << ok << "cut off (10 of 1000 bytes)" << QByteArray("HTTP/1.1 200 OK");
    QTest::newRow("socket: http error") << T::Socket << C::HttpError << ok << "HTTP status 404 Not Found" << QByteArray("HTTP/1.1 404");
    QTest::newRow("socket: oversized") << T::Socket << C::Oversized << error << "too large" << QByteArray("HTTP/1.1 200 OK");

    QTest::newRow("http: answers and closes") << T::Http << C::AnswersAndCloses << ok << "" << body;
    QTest::newRow("http: no connection") << T::Http << C::NoConnection << error << "Connection timeout." << QByteArray();
    QTest::newRow("http: refused") << T::Http << C::Refused << error << "Other error. Message:" << QByteArray();
    QTest::newRow("http: slow first byte") << T::Http << C::SlowFirstByte << error << "Connection timeout." << QByteArray();
    QTest::newRow("http: stall") << T::Http << C::Stall << error << "The transfer stalled." << QByteArray("0123456789");
    QTest::newRow("http: early close") << T::Http << C::EarlyClose << error << "Other error. Message:" << QByteArray("0123456789");
    QTest::newRow("http: http error") << T::Http << C::HttpError << error << "Not Found" << QByteArray();
    // What arrived within the cap may stay in the buffer.
    QTest::newRow("http: oversized") << T::Http << C::Oversized << error << "The reply is too large." << QByteArray("x");
}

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
    const quint16 port = camera == Camera::Refused ? closedPort() : backlog ? backlog->port() : server.port();
    const int timeoutMs = 400;
    const qint64 memoryCap = 256 * 1024;

    if (transport == Transport::Socket) {
        SocketDownloader downloader(nullptr);
        downloader.setMaxReplySize(memoryCap);
        QSignalSpy finished(&downloader, &SocketDownloader::downloadFinished);
        downloader.startDownload(timeoutMs, "/gp/gpControl/status", "127.0.0.1", port, {});
        QVERIFY(downloader.isBusy());
        QVERIFY(finished.wait(TestTime::ms(5000)));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!downloader.isBusy());
        const QByteArray data = finished.at(0).at(0).toByteArray();
        QCOMPARE(finished.at(0).at(1).value<AbstractDownloader::DownloadResult>(), result);
        QVERIFY2(data.startsWith(dataStart), data.left(40).constData());
        if (dataStart.isEmpty())
            QVERIFY(data.isEmpty());
        if (result == AbstractDownloader::DownloadResult_Ok)
            QVERIFY2(SocketDownloader::replyProblem(data).contains(problem), qPrintable(SocketDownloader::replyProblem(data)));
        if (result == AbstractDownloader::DownloadResult_Ok && problem.isEmpty())
            QVERIFY(SocketDownloader::replyProblem(data).isEmpty());
        if (result == AbstractDownloader::DownloadResult_Error) {
            const QString why = AbstractDownloader::failureText(downloader.failure());
            QVERIFY2(why.contains(problem), qPrintable(why));
        }
    } else {
        QNetworkAccessManager manager;
        HttpDownloader downloader(nullptr, &manager);
        downloader.set_timeout(timeoutMs);
        downloader.setInactivityTimeout(timeoutMs);
        downloader.setMaxMemoryReplySize(memoryCap);
        QSignalSpy finished(&downloader, &HttpDownloader::downloadFinished);
        downloader.download(QStringLiteral("http://127.0.0.1:%1/file").arg(port));
        QVERIFY(downloader.isBusy());
        QVERIFY(finished.wait(TestTime::ms(5000)));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!downloader.isBusy());
        QCOMPARE(finished.at(0).at(1).value<AbstractDownloader::DownloadResult>(), result);
        const QString message = finished.at(0).at(2).toString();
        QVERIFY2(message.contains(problem), qPrintable(message));
        QCOMPARE(message.isEmpty(), result == AbstractDownloader::DownloadResult_Ok);
        QIODevice* device = finished.at(0).at(0).value<QIODevice*>();
        device->seek(0);
        const QByteArray data = device->readAll();
        delete device;
        if (camera == Camera::Oversized)
            QVERIFY(data.size() <= memoryCap);
        else
            QVERIFY2(data.startsWith(dataStart), data.left(40).constData());
        if (dataStart.isEmpty())
            QVERIFY(data.isEmpty());
    }
    delete backlog;
}

QTEST_MAIN(TestTransportOutcomes)
#include "tst_transportoutcomes.moc"
