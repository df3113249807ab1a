/*
 * Camera passwords go through one process-wide store, picked on first use by whether a session bus
 * address is set. The keychain-backed store puts each secret into its own in-memory store first
 * and then starts an asynchronous QtKeychain job, so a key already seen in this session is
 * answered from memory. A failed write, or a failed read other than a missing entry, sets a flag
 * that keeps later calls in memory.
 */
#include "camera/credentialstore.h"

#include <qt5keychain/keychain.h>

#include <QDebug>

namespace {

const QString ServiceName = QStringLiteral("Lumivanta camera Wifi");

// The QPointer turns null when the installed store is deleted, so instance() then makes a new one
// instead of returning a dangling pointer.
QPointer<CredentialStore>& installed()
{
    static QPointer<CredentialStore> store;
    return store;
}

} // namespace

CredentialStore::CredentialStore(QObject* parent)
    : QObject(parent)
{
}

CredentialStore* CredentialStore::instance()
{
    if (!installed()) {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            qWarning() << "No Secret Service: camera Wifi passwords are kept for this session only";
            installed() = new InMemoryCredentialStore;
        } else {
            installed() = new KeychainCredentialStore;
        }
    }
    return installed();
}

void CredentialStore::setInstance(CredentialStore* store)
{
    installed() = store;
}

InMemoryCredentialStore::InMemoryCredentialStore(QObject* parent)
    : CredentialStore(parent)
{
}

void InMemoryCredentialStore::writeSecret(const QString& key, const QString& secret)
{
    m_secrets.insert(key, secret);
}

void InMemoryCredentialStore::readSecret(const QString& key, QObject* context, const ReadCallback& callback)
{
    Q_UNUSED(context)
    const auto it = m_secrets.constFind(key);
    // The flag tells a stored empty secret from a missing key. The callback runs before readSecret
    // returns.
    callback(it != m_secrets.constEnd(), it != m_secrets.constEnd() ? it.value() : QString());
}

void InMemoryCredentialStore::removeSecret(const QString& key)
{
    m_secrets.remove(key);
}

bool InMemoryCredentialStore::contains(const QString& key) const
{
    return m_secrets.contains(key);
}

KeychainCredentialStore::KeychainCredentialStore(QObject* parent)
    : CredentialStore(parent)
{
}

void KeychainCredentialStore::writeSecret(const QString& key, const QString& secret)
{
    // Cached first, so a read that follows at once gets the new secret while the job still runs,
    // and the secret outlives a failed job.
    m_cache.writeSecret(key, secret);
    if (m_serviceFailed)
        return;
    auto* job = new QKeychain::WritePasswordJob(ServiceName, this);
    job->setKey(key);
    job->setTextData(secret);
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job* done) {
        if (done->error() != QKeychain::NoError)
            fallBackToMemory(done->errorString());
    });
    job->start();
}

void KeychainCredentialStore::readSecret(const QString& key, QObject* context, const ReadCallback& callback)
{
    // After a failure, a key that is not in the cache is reported as not found without asking the
    // service.
    if (m_cache.contains(key) || m_serviceFailed) {
        m_cache.readSecret(key, context, callback);
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(ServiceName, this);
    job->setKey(key);
    // The connection below lives as long as this store, not the caller, so the caller's lifetime
    // is watched separately.
    QPointer<QObject> guard(context);
    connect(job, &QKeychain::Job::finished, this, [this, key, guard, callback](QKeychain::Job* done) {
        const auto* read = static_cast<QKeychain::ReadPasswordJob*>(done);
        const bool found = read->error() == QKeychain::NoError;
        // A missing entry is an ordinary answer and does not switch the store to memory.
        if (found)
            m_cache.writeSecret(key, read->textData());
        else if (read->error() != QKeychain::EntryNotFound)
            fallBackToMemory(read->errorString());
        if (guard)
            callback(found, found ? read->textData() : QString());
    });
    job->start();
}

void KeychainCredentialStore::removeSecret(const QString& key)
{
    m_cache.removeSecret(key);
    if (m_serviceFailed)
        return;
    auto* job = new QKeychain::DeletePasswordJob(ServiceName, this);
    job->setKey(key);
    job->start();
}

void KeychainCredentialStore::fallBackToMemory(const QString& reason)
{
    // Several jobs can be under way when the service fails; the first to report gives the warning.
    if (m_serviceFailed)
        return;
    m_serviceFailed = true;
    qWarning().noquote() << "Secret Service unavailable (" + reason + "): camera Wifi passwords are kept for this session only";
}
