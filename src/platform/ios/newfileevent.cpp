/*
 * Builds the events that hand a written file to the platform, and when the application starts
 * gives the database manager a function that makes backup-exclusion events.
 */
#include "platform/ios/newfileevent.h"

#include "storage/databasemanager.h"

#include <QCoreApplication>

namespace {

// The database keeps the user's data, which must not end up in device backups.
QEvent* makeBackupExclusion(const QString& filePath)
{
    return new NewFileEvent(NewFileEvent::NFA_ExcludeFromBackup, filePath, true, QVariant());
}

void installBackupExclusion()
{
    DatabaseManager::setBackupExclusionMaker(&makeBackupExclusion);
}

} // namespace

// Runs inside the QCoreApplication constructor.
Q_COREAPP_STARTUP_FUNCTION(installBackupExclusion)

NewFileEvent::NewFileEvent(int action, QString filePath, bool keepLocalFile, QVariant thumbnail)
    : QEvent(eventType())
    , m_action(action)
    , m_filePath(std::move(filePath))
    , m_keepLocalFile(keepLocalFile)
    , m_thumbnail(std::move(thumbnail))
{
}

NewFileEvent::~NewFileEvent() = default;

QEvent::Type NewFileEvent::eventType()
{
    // Registered once, so events and comparisons share one number; initialisation of a local
    // static is thread-safe.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}
