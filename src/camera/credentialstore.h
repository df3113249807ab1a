#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// Where the cameras' Wifi passwords live: the desktop's Secret Service, never
// the database, the settings store or a log. Secrets are kept per key; a
// camera's key is a stable id stored with the camera.
class CredentialStore : public QObject
{
    Q_OBJECT
public:
    using ReadCallback = std::function<void(bool found, const QString& secret)>;

    explicit CredentialStore(QObject* parent = nullptr);

    // The process-wide store: the Secret Service where a session bus exists,
    // otherwise a store for this session only.
    static CredentialStore* instance();
    // Replaces the process-wide store (tests install an in-memory one); the
    // caller keeps ownership.
    static void setInstance(CredentialStore* store);

    virtual void writeSecret(const QString& key, const QString& secret) = 0;
    // The callback runs once, unless context is destroyed before the answer.
    virtual void readSecret(const QString& key, QObject* context, const ReadCallback& callback) = 0;
    virtual void removeSecret(const QString& key) = 0;
};

// Secrets in memory only, answered at once.
class InMemoryCredentialStore : public CredentialStore
{
    Q_OBJECT
public:
    explicit InMemoryCredentialStore(QObject* parent = nullptr);

    void writeSecret(const QString& key, const QString& secret) override;
    void readSecret(const QString& key, QObject* context, const ReadCallback& callback) override;
    void removeSecret(const QString& key) override;

    bool contains(const QString& key) const;

private:
    QHash<QString, QString> m_secrets;
};

// The Secret Service through QtKeychain, with a session cache. When the
// service fails, secrets stay in the cache for the session, with one warning.
class KeychainCredentialStore : public CredentialStore
{
    Q_OBJECT
public:
    explicit KeychainCredentialStore(QObject* parent = nullptr);

    void writeSecret(const QString& key, const QString& secret) override;
    void readSecret(const QString& key, QObject* context, const ReadCallback& callback) override;
    void removeSecret(const QString& key) override;

private:
    void fallBackToMemory(const QString& reason);

    InMemoryCredentialStore m_cache;
    bool m_serviceFailed = false;
};
