/*
 * Gives the event its Qt type number and stores the request type and data.
 */
#include "platform/ios/externalrequestevent.h"

ExternalRequestEvent::ExternalRequestEvent(int requestType, QString data)
    : QEvent(eventType())
    , m_data(std::move(data))
    , m_requestType(requestType)
{
}

ExternalRequestEvent::~ExternalRequestEvent() = default;

QEvent::Type ExternalRequestEvent::eventType()
{
    // The static registers once; every later call returns the same number.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}
