// Camera operations over the raw transport end in success only for a
// complete 2xx reply.

#include "camera/cameramodellist.h"
#include "camera/httpdownloader.h"
#include "camera/socketdownloader.h"
#include "loopbackserver.h"
#include "testcamera.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Collects what a callback delivered. It starts with zero calls and CR_Error, so a callback that
// never ran cannot pass for a success.
struct Answer {
    int calls = 0;
    AppConstants::CommandResult result = AppConstants::CR_Error;
    QString message;
    QByteArray reply;
};

} // namespace

class TestIPCameraRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void operationOutcome_data();
    void operationOutcome();
    void stopAllCancelsRunningRequests();
    void emptyCallbackIsNeverCalled();
    void pairingPinsTheCamerasCertificate();

private:
    // Handed to CameraModelList::instance() in initTestCase(). As a member of the test object it
    // outlives each single test function.
    QObject m_owner;
};

// Qt Test runs this once before the other slots, so the model list is set up before the first
// TestCamera is built.
void TestIPCameraRequests::initTestCase()
{
    CameraModelList::instance(&m_owner);
}

void TestIPCameraRequests::operationOutcome_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("closes");
    // The enum travels through the table as an int, and operationOutcome() casts the actual result
    // the same way before comparing.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");

    // The reply has no Content-Length, so under HTTP/1.0 only the closing of the connection marks
    // the end of the body.
    QTest::newRow("200") << QByteArray("HTTP/1.0 200 OK\r\n\r\n{}") << true << int(AppConstants::CR_Success) << "";
    QTest::newRow("404") << QByteArray("HTTP/1.0 404 Not Found\r\n\r\n") << true << int(AppConstants::CR_Error)
                         << "The camera answered with HTTP status 404 Not Found.";
    // The bytes equal those of the "200" row, but the connection stays open. A good status line
    // alone must therefore not count as success.
    QTest::newRow("never closes") << QByteArray("HTTP/1.0 200 OK\r\n\r\n{}") << false << int(AppConstants::CR_Error)
                                  << "The camera did not answer in time.";
}

void TestIPCameraRequests::operationOutcome()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, closes);
    QFETCH(int, result);
    QFETCH(QString, message);

    // The handler captures the fetched values by reference. They are declared before the server,
    // so they are destroyed after it.
    LoopbackServer server([&](QTcpSocket* socket, const QByteArray&) {
        socket->write(reply);
        if (closes)
            socket->disconnectFromHost();
    });
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, TestCamera::Driver::GoProHero4);
    camera.update_ip("127.0.0.1");
    Answer answer;
    camera.sendSocketRequest("/gp/gpControl/command/shutter?p=1", server.port(), 300,
                             [&](AppConstants::CommandResult r, const QString& m, const QByteArray& bytes) {
                                 ++answer.calls;
                                 // The assignment replaces the whole struct, so the raised count
                                 // is passed back in. The first call turns 0 into 1 and stores {1,
                                 // r, m, bytes}; leaving the count out would lose it.
                                 answer = {answer.calls, r, m, bytes};
                             });
    // The "never closes" row passes only if the request gives up by itself within the five seconds
    // QTRY_COMPARE waits by default.
    QTRY_COMPARE(answer.calls, 1);
    QCOMPARE(int(answer.result), result);
    QCOMPARE(answer.message, message);
    // The callback gets the raw bytes, status line and headers included, and gets them on errors
    // and timeouts too. For the "200" row that is the full reply, not just "{}".
    QCOMPARE(answer.reply, reply);
    QCOMPARE(server.requests().first(), QByteArray("GET /gp/gpControl/command/shutter?p=1 HTTP/1.0\r\n\r\n"));
}

void TestIPCameraRequests::stopAllCancelsRunningRequests()
{
    // The handler stays silent, so both requests are still pending when stopAll is emitted.
    LoopbackServer server([](QTcpSocket*, const QByteArray&) {});
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, TestCamera::Driver::GoProHero4);
    camera.update_ip("127.0.0.1");
    QList<Answer> answers;
    for (int i = 0; i < 2; ++i) {
        camera.sendSocketRequest("/gp/gpControl/status", server.port(), 5000,
                                 [&](AppConstants::CommandResult r, const QString& m, const QByteArray& bytes) {
                                     answers.append({1, r, m, bytes});
                                 });
    }
    // Cancelling before both requests have arrived would test connections still being set up
    // instead of running requests.
    QTRY_COMPARE(server.requests().size(), 2);
    // The size is compared right after the emit with no return to the event loop, so both
    // callbacks must run inside the signal itself.
    emit camera.stopAll();
    QCOMPARE(answers.size(), 2);
    for (const Answer& answer : answers) {
        QCOMPARE(answer.result, AppConstants::CR_Error);
        // The text tells a cancel from a timeout, since both end in CR_Error.
        QCOMPARE(answer.message, QString("The request was canceled."));
    }
}

void TestIPCameraRequests::emptyCallbackIsNeverCalled()
{
    LoopbackServer server([](QTcpSocket* socket, const QByteArray&) { LoopbackServer::reply(socket, "200 OK", "{}"); });
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, TestCamera::Driver::GoProHero4);
    camera.update_ip("127.0.0.1");
    camera.sendSocketRequest("/gp/gpControl/status", server.port(), 1000, CommandCallback());
    // Waiting for the request first makes the empty child list below mean a finished request, not
    // one that has yet to start.
    QTRY_COMPARE(server.requests().size(), 1);
    QTRY_VERIFY(camera.findChildren<SocketDownloader*>().isEmpty());
}

void TestIPCameraRequests::pairingPinsTheCamerasCertificate()
{
    // Both certificates are generated from the same argument, so it is the digest that has to tell
    // them apart.
    const TestCertificate own = TestCertificate::generate("GP1");
    const TestCertificate other = TestCertificate::generate("GP1");
    LoopbackServer server([](QTcpSocket* socket, const QByteArray&) { LoopbackServer::reply(socket, "200 OK", "{}"); });
    server.useTls(own.certificate, own.key);
    TestCamera camera("Cam", CameraModel::GoPro_Hero_4, nullptr, TestCamera::Driver::GoProHero4);
    const auto pair = [&](HttpDownloader& downloader) {
        camera.prepareCameraDownloader(&downloader);
        // The spy has to exist before download() starts, or an early signal would be missed.
        QSignalSpy finished(&downloader, &HttpDownloader::downloadFinished);
        downloader.download(server.url("/gpPair?c=start&pin=1&mode=0"));
        finished.wait(TestTime::ms(5000));
        // The signal's first argument is a device that this test has to delete. If no signal came,
        // value() yields a null pointer and the delete does nothing.
        delete finished.value(0).value(0).value<QIODevice*>();
        return finished.value(0).value(1).value<AbstractDownloader::DownloadResult>();
    };
    QNetworkAccessManager first;
    HttpDownloader pairing(nullptr, &first);
    QCOMPARE(pair(pairing), AbstractDownloader::DownloadResult_Ok);
    camera.rememberCameraCertificate(&pairing);
    QCOMPARE(camera.certificateDigest(), own.certificate.digest(QCryptographicHash::Sha256));
    // The digest is stored as hex text, so it is decoded before the comparison with the raw bytes.
    QCOMPARE(QByteArray::fromHex(camera.saveToStorage().value("certsha256").toByteArray()), camera.certificateDigest());

    server.useTls(other.certificate, other.key);
    // A fresh manager shares no open connection with the first one, so this download has to make a
    // new handshake and meets the other certificate.
    QNetworkAccessManager second;
    HttpDownloader later(nullptr, &second);
    QCOMPARE(pair(later), AbstractDownloader::DownloadResult_Error);
    // Remembering after a failed download must leave the first digest in place; otherwise a
    // refused certificate would replace the pinned one.
    camera.rememberCameraCertificate(&later);
    QCOMPARE(camera.certificateDigest(), own.certificate.digest(QCryptographicHash::Sha256));
}

QTEST_MAIN(TestIPCameraRequests)
#include "tst_ipcamerarequests.moc"
