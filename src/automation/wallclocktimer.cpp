/*
 * Keeps a wall-clock target and arms a QTimer towards it, at most 24 hours at a time, until no
 * time remains.
 */
#include "automation/wallclocktimer.h"

#include <QDateTime>

WallClockTimer::WallClockTimer(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A wait of 60 h wakes at 24 h and 48 h, then arms 12 h.
        if (remainingMs() > 0) {
            arm();
            return;
        }
        emit timeout();
    });
}

void WallClockTimer::start(qint64 durationMs)
{
    m_targetMs = QDateTime::currentMSecsSinceEpoch() + qMax<qint64>(0, durationMs);
    arm();
}

void WallClockTimer::stop()
{
    m_timer.stop();
}

qint64 WallClockTimer::remainingMs() const
{
    return qMax<qint64>(0, m_targetMs - QDateTime::currentMSecsSinceEpoch());
}

int WallClockTimer::nextArmMs(qint64 remainingMs)
{
    return int(qBound<qint64>(0, remainingMs, MaxArmMs));
}

void WallClockTimer::arm()
{
    m_timer.start(nextArmMs(remainingMs()));
}
