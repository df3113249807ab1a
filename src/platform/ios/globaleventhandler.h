#pragma once

#include <QList>
#include <QObject>

class QEvent;

// Holds events that arrive before anyone can take them (URLs opened during
// launch) until the application manager drains the queue.
class GlobalEventHandler : public QObject
{
    Q_OBJECT

public:
    static GlobalEventHandler *instance();

    // Appends the event, taking it over, and announces it at once.
    static void queueEvent(QEvent *event);
    // The oldest queued event, handed over to the caller, or null.
    static QEvent *takeQueuedEvent();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void eventQueued();

private:
    GlobalEventHandler() = default;

    QList<QEvent *> m_queue;
};
