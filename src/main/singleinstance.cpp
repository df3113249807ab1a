#include "main/singleinstance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const QByteArray raiseRequest = QByteArrayLiteral("raise\n");
const QByteArray raiseAnswer = QByteArrayLiteral("ok\n");
constexpr int connectTimeoutMs = 2000;
// The first instance listens before it loads its window and answers once its
// event loop runs; on a slow machine that takes seconds.
constexpr int answerTimeoutMs = 15000;

// The folder that stands in the way: the nearest one that exists and cannot
// be written, a file where a folder belongs, or the folder itself.
QString whyFolderCannotBeMade(const QString& folder)
{
    QFileInfo existing(folder);
    while (!existing.exists() && !existing.isRoot() && existing.absoluteFilePath() != existing.absolutePath())
        existing = QFileInfo(existing.absolutePath());
    if (existing.exists() && !existing.isDir())
        return QStringLiteral("%1 is a file, where the folder %2 belongs").arg(existing.absoluteFilePath(), folder);
    if (existing.isDir() && ::access(QFile::encodeName(existing.absoluteFilePath()).constData(), W_OK) != 0)
        return QStringLiteral("the folder %1 cannot be written").arg(existing.absoluteFilePath());
    return QStringLiteral("the folder %1 cannot be made").arg(folder);
}

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    m_lockPath = QDir(config).filePath(QStringLiteral("instance.lock"));
    // A socket path has little room (108 bytes), so the runtime folder holds a
    // short name derived from the settings folder it stands for.
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(config).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    m_socketPath = QDir(runtime).filePath(QStringLiteral("lumivanta-%1.socket").arg(QString::fromLatin1(key)));
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

SingleInstance::Claim SingleInstance::claim()
{
    const QString folder = QFileInfo(m_lockPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_detail = whyFolderCannotBeMade(folder);
        return Claim::Failed;
    }
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // Only a lock whose process has ended is stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        if (!listen())
            qWarning().noquote() << "A second Lumivanta started later cannot bring this window to the front:" << m_detail;
        return Claim::First;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        m_detail = QStringLiteral("the lock file %1 cannot be written").arg(m_lockPath);
        return Claim::Failed;
    }
    if (askToRaise())
        return Claim::OtherRaised;
    qint64 pid = 0;
    QString host;
    QString application;
    m_lock->getLockInfo(&pid, &host, &application);
    m_detail = QString::number(pid);
    return Claim::OtherSilent;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket file left there belongs to an instance that has ended.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        m_detail = m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this]() {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer]() {
                if (!peer->canReadLine())
                    return;
                if (peer->readLine() == raiseRequest) {
                    peer->write(raiseAnswer);
                    emit activationRequested();
                }
                peer->disconnectFromServer();
            });
        }
    });
    return true;
}

bool SingleInstance::askToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(raiseRequest);
    if (!socket.waitForBytesWritten(connectTimeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(answerTimeoutMs))
            return false;
    }
    return socket.readLine() == raiseAnswer;
}
