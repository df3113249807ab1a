#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One Lumivanta per user: two processes would write one database and one
// settings file. The first instance holds a lock file beside the settings and
// listens on a local socket in the user's runtime folder; a later one asks it
// to come to the front and ends. Both places follow the XDG folders, so a test
// with folders of its own has an instance of its own.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Claim {
        // This process is the one instance; it answers later launches.
        First,
        // Another instance runs and has been asked to show its window.
        OtherRaised,
        // Another instance holds the lock but did not answer.
        OtherSilent,
        // The lock file could not be written; the caller should not start.
        Failed,
    };

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim();

    // Why Failed, or the running instance's process id for OtherSilent.
    QString detail() const { return m_detail; }

    QString lockPath() const { return m_lockPath; }
    QString socketPath() const { return m_socketPath; }

signals:
    // A later launch asked for the window.
    void activationRequested();

private:
    bool listen();
    bool askToRaise();

    QString m_lockPath;
    QString m_socketPath;
    QString m_detail;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
