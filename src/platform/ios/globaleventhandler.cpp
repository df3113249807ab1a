/*
 * Keeps one handler with a first-in, first-out queue; a slot on the signal can take the event at
 * once, as it is appended before the signal goes out.
 */
#include "platform/ios/globaleventhandler.h"

#include <QPointer>

namespace {
QPointer<GlobalEventHandler> s_instance;
}

GlobalEventHandler *GlobalEventHandler::instance()
{
    // The QPointer turns null when the handler is deleted, and the next call makes a new one.
    if (!s_instance)
        s_instance = new GlobalEventHandler;
    return s_instance;
}

void GlobalEventHandler::queueEvent(QEvent *event)
{
    GlobalEventHandler *handler = instance();
    handler->m_queue.append(event);
    emit handler->eventQueued();
}

QEvent *GlobalEventHandler::takeQueuedEvent()
{
    GlobalEventHandler *handler = instance();
    return handler->m_queue.isEmpty() ? nullptr : handler->m_queue.takeFirst();
}

bool GlobalEventHandler::eventFilter(QObject *, QEvent *)
{
    return false;
}
