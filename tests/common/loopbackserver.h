/*
 * Answers HTTP requests from inside the test's own event loop, so a test must keep that loop
 * running while it waits. incomingConnection() wraps each connection in a plain or TLS socket,
 * collects its bytes in a buffer of its own and records each request before the handler sees it.
 * The handler can answer at once with reply() or keep the socket and write later. useTls() has to
 * come before url() and the first connection, since both look at the certificate set at that
 * moment.
 */
#pragma once

// A scripted HTTP server on 127.0.0.1 with a free port, optionally over TLS
// with a certificate made at test time. Each complete request (up to the
// empty line) goes to the handler together with its socket.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

class LoopbackServer : public QTcpServer
{
public:
    using Handler = std::function<void(QTcpSocket* socket, const QByteArray& request)>;

    explicit LoopbackServer(Handler handler = Handler())
        : m_handler(std::move(handler))
    {
        listen(QHostAddress::LocalHost, 0);
    }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void useTls(const QSslCertificate& certificate, const QSslKey& key)
    {
        m_certificate = certificate;
        m_key = key;
    }

    quint16 port() const { return serverPort(); }
    // The path brings its own leading slash. It is filled in last, so a %20 in it is not taken for
    // a place marker.
    QString url(const QString& path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(m_certificate.isNull() ? "http" : "https").arg(serverPort()).arg(path);
    }
    QList<QByteArray> requests() const { return m_requests; }
    // A pointer turns null when its socket is deleted but keeps its place in the list.
    QList<QPointer<QTcpSocket>> sockets() const { return m_sockets; }

    // Writes a complete reply and closes the connection.
    static void reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                      const QByteArray& extraHeaders = QByteArray())
    {
        // The empty line follows extraHeaders directly, so each header in it must end with its own
        // \r\n.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
        socket->disconnectFromHost();
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket* socket;
        if (m_certificate.isNull()) {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        } else {
            auto* ssl = new QSslSocket(this);
            ssl->setSocketDescriptor(descriptor);
            ssl->setLocalCertificate(m_certificate);
            ssl->setPrivateKey(m_key);
            ssl->startServerEncryption();
            socket = ssl;
        }
        m_sockets.append(socket);
        // A request can arrive in several reads, so the bytes must outlive this call; the buffer
        // is freed together with its socket.
        auto* pending = new QByteArray;
        QObject::connect(socket, &QObject::destroyed, [pending] { delete pending; });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending] {
            *pending += socket->readAll();
            int end;
            // Loops because one read can bring several requests. With "GET /a\r\n\r\nGET"
            // buffered, end is 6, the request is the first 10 bytes and the last "GET" waits for
            // more.
            while ((end = pending->indexOf("\r\n\r\n")) >= 0) {
                const QByteArray request = pending->left(end + 4);
                pending->remove(0, end + 4);
                m_requests.append(request);
                if (m_handler)
                    m_handler(socket, request);
            }
        });
        // A handler may close the socket while the readyRead slot above still uses it, so the
        // deletion waits for the event loop.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    Handler m_handler;
    QList<QByteArray> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

// A self-signed certificate and its key, made with the openssl tool.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;

    // A part whose file openssl did not write stays null, which the caller can test with isNull().
    static TestCertificate generate(const QString& commonName)
    {
        QTemporaryDir dir;
        const QString keyPath = dir.filePath("key.pem");
        const QString certPath = dir.filePath("cert.pem");
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                  "-nodes", "-keyout", keyPath, "-out", certPath, "-days", "2",
                                  "-subj", "/CN=" + commonName});
        openssl.waitForFinished(TestTime::ms(30000));
        TestCertificate result;
        QFile certFile(certPath);
        if (certFile.open(QIODevice::ReadOnly))
            result.certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
        QFile keyFile(keyPath);
        if (keyFile.open(QIODevice::ReadOnly))
            result.key = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
        return result;
    }
};

// A header's value in a raw request; empty when absent.
inline QByteArray requestHeader(const QByteArray& request, const QByteArray& name)
{
    const QList<QByteArray> lines = request.split('\n');
    for (const QByteArray& line : lines) {
        // Only the first colon splits, so a value such as localhost:80 stays whole; trimmed() also
        // takes off the \r that the split leaves.
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}
