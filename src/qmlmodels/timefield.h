#pragma once

#include "qmlmodels/genericfield.h"

#include <QTime>

// A duration or time of day split into hours, minutes and seconds. Every
// change of a part is followed by timeChangedSeconds and timeChanged with the
// total; listeners take the last emission as the value.
class TimeField : public GenericField
{
    Q_OBJECT
    LV_WRITABLE_PROPERTY(int, hours)
    LV_WRITABLE_PROPERTY(int, minutes)
    LV_WRITABLE_PROPERTY(int, seconds)

public:
    TimeField(const QString &label, int seconds, QObject *parent = nullptr);
    TimeField(const QString &label, const QTime &time, QObject *parent = nullptr);

    int totalSeconds() const;

public Q_SLOTS:
    void setSeconds(int seconds);
    void setTime(const QTime &time);

Q_SIGNALS:
    void timeChangedSeconds(int seconds);
    void timeChanged(const QTime &time);

private Q_SLOTS:
    void calculateTotalSeconds();

private:
    void connectParts();
};
