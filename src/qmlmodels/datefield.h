/*
 * A form row that adds one writable calendar date without a time of day.
 */
#pragma once

#include "qmlmodels/genericfield.h"

#include <QDate>

class DateField : public GenericField
{
    Q_OBJECT
    LV_WRITABLE_PROPERTY(QDate, date)

public:
    DateField(const QString &label, const QDate &date, QObject *parent = nullptr);
};
