#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Finds out cheaply whether a file exists on the camera's web server: a GET
// that is cut at its first data, or after a second of silence.
class RemoteFileChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr int TimeoutMs = 1000;

    RemoteFileChecker(QObject *parent, QNetworkAccessManager *networkAccessManager);
    ~RemoteFileChecker() override;

    // Gets whether the camera answered at all (a status line came before
    // the probe ended: not silence, a closed or a refused connection),
    // whether the file is present, and the size its reply announced (-1
    // when it announced none).
    using Verdict = std::function<void(bool answered, bool exists, qint64 announcedSize)>;

    // Calls callback once, later, unless the checker is destroyed first. The
    // file counts as present only for a 2xx reply that sent at least
    // minimumBytes before it was cut, or that ended by itself without error.
    void checkRemoteFile(const QString &url, Verdict callback, qint64 minimumBytes);
    bool isBusy() const;
    // How long a probe waits for its first bytes; TimeoutMs unless set.
    int timeout() const { return timeoutMs; }
    void setTimeout(int ms) { timeoutMs = ms; }

private:
    static qint64 announcedLength(QNetworkReply *probe);
    static bool isSuccess(int status);
    void cutProbe();
    void probeFinished(QNetworkReply *probe);
    void deliver(bool answered, bool exists, qint64 length);

    QPointer<QNetworkAccessManager> networkAccessManager;
    QPointer<QNetworkReply> reply;
    QTimer timeoutTimer;
    QByteArray receivedData;
    Verdict verdict;
    qint64 minimum = 0;
    int timeoutMs = TimeoutMs;
};
