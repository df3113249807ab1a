/*
 * Splits a number of seconds into hours, minutes and seconds and joins them again. A change of any
 * part leads to calculateTotalSeconds(), which emits the new total.
 */
#include "qmlmodels/timefield.h"

namespace {
int secondsOfDay(const QTime &time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
}

// Invalid beyond one day, as QTime cannot hold it.
QTime timeOfSeconds(int seconds)
{
    if (seconds < 0 || seconds >= 24 * 3600)
        return QTime();
    return QTime::fromMSecsSinceStartOfDay(seconds * 1000);
}
} // namespace

TimeField::TimeField(const QString &label, int seconds, QObject *parent)
    : GenericField(label, FT_Time, parent)
{
    // The parts are filled before they are connected, so construction does not run
    // calculateTotalSeconds() for each of them.
    setSeconds(seconds);
    connectParts();
}

TimeField::TimeField(const QString &label, const QTime &time, QObject *parent)
    : TimeField(label, secondsOfDay(time), parent)
{
}

int TimeField::totalSeconds() const
{
    return m_hours * 3600 + m_minutes * 60 + m_seconds;
}

void TimeField::setSeconds(int seconds)
{
    // Each step builds on the parts set before it: 3725 gives 1 hour, 62 - 60 = 2 minutes and 3725
    // - 3600 - 120 = 5 seconds.
    bool changed = set_hours(seconds / 3600);
    changed |= set_minutes(seconds / 60 - m_hours * 60);
    changed |= set_seconds(seconds - m_hours * 3600 - m_minutes * 60);
    if (!changed)
        return;
    // The parts change one by one, so going from 3599 to 3600 first emits 7199 and 3659; this last
    // emission settles the value.
    emit timeChangedSeconds(seconds);
    emit timeChanged(timeOfSeconds(totalSeconds()));
}

void TimeField::setTime(const QTime &time)
{
    setSeconds(secondsOfDay(time));
}

void TimeField::calculateTotalSeconds()
{
    const int total = totalSeconds();
    emit timeChangedSeconds(total);
    emit timeChanged(timeOfSeconds(total));
}

void TimeField::connectParts()
{
    connect(this, &TimeField::hoursChanged, this, &TimeField::calculateTotalSeconds);
    connect(this, &TimeField::minutesChanged, this, &TimeField::calculateTotalSeconds);
    connect(this, &TimeField::secondsChanged, this, &TimeField::calculateTotalSeconds);
}
