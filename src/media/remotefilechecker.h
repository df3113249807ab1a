#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Finds out cheaply whether a file exists on the camera's web server: a GET
// that is cut as soon as its status line has come, or after a second of
// silence. Only the camera's own word counts either way: a success status
// says the file is there, a "not found" that it is not; any other answer
// (an error status, a cut or closed connection, silence) is no answer.
class RemoteFileChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr int TimeoutMs = 1000;

    enum class Answer { Present, Absent, NoAnswer };

    RemoteFileChecker(QObject *parent, QNetworkAccessManager *networkAccessManager);
    ~RemoteFileChecker() override;

    // Gets the camera's answer, and the size its reply announced (-1 when it
    // announced none, or the file is not present).
    using Verdict = std::function<void(Answer answer, qint64 announcedSize)>;

    // Calls callback once, later, unless the checker is destroyed first.
    void checkRemoteFile(const QString &url, Verdict callback);
    bool isBusy() const;
    // How long a probe waits for its status line; TimeoutMs unless set.
    int timeout() const { return timeoutMs; }
    void setTimeout(int ms) { timeoutMs = ms; }

private:
    static qint64 announcedLength(QNetworkReply *probe);
    static Answer answerOf(int status);
    void headersCame();
    void cutProbe();
    void probeFinished(QNetworkReply *probe);
    void deliver(Answer answer, qint64 length);

    QPointer<QNetworkAccessManager> networkAccessManager;
    QPointer<QNetworkReply> reply;
    QTimer timeoutTimer;
    Verdict verdict;
    int timeoutMs = TimeoutMs;
};
