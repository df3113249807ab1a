/*
 * Builds a date and time row with both extra buttons off until they are switched on.
 */
#include "qmlmodels/datetimefield.h"

DateTimeField::DateTimeField(const QString &label, const QDateTime &dateTime, QObject *parent)
    : GenericField(label, FT_DateTime, parent)
    , m_dateTime(dateTime)
    , m_showSetButton(false)
    , m_showNowButton(false)
{
}
