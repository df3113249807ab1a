#include "platform/ios/newfileevent.h"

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
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}
