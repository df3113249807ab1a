#pragma once

#include <QObject>
#include <QTimer>

// A single-shot wait of any length: a QTimer holds at most 2^31 - 1 ms
// (24.8 days), so a longer wait is armed in parts until the wall-clock
// target is reached. stop() drops the wait; a stopped timer never fires.
class WallClockTimer : public QObject
{
    Q_OBJECT

public:
    // The longest part a wait is armed with at once.
    static constexpr qint64 MaxArmMs = 24LL * 3600 * 1000;

    explicit WallClockTimer(QObject* parent = nullptr);

    // Waits durationMs from now (0 or less: at the next turn of the event loop).
    void start(qint64 durationMs);
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    // Milliseconds until the target; 0 when it has passed or none is set.
    qint64 remainingMs() const;
    // The part of a remaining wait that is armed next.
    static int nextArmMs(qint64 remainingMs);

signals:
    void timeout();

private:
    void arm();

    QTimer m_timer;
    qint64 m_targetMs = 0;
};
