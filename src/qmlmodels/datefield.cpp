/*
 * Builds a date row; the date is not checked, so an invalid one is kept.
 */
#include "qmlmodels/datefield.h"

DateField::DateField(const QString &label, const QDate &date, QObject *parent)
    : GenericField(label, FT_Date, parent)
    , m_date(date)
{
}
