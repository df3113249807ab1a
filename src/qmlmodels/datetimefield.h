#pragma once

#include "qmlmodels/genericfield.h"

#include <QDateTime>

class DateTimeField : public GenericField
{
    Q_OBJECT
    LV_WRITABLE_PROPERTY(QDateTime, dateTime)
    // Stored for the owner; no editor shows a button for it.
    LV_WRITABLE_PROPERTY(bool, showSetButton)
    LV_WRITABLE_PROPERTY(bool, showNowButton)

public:
    DateTimeField(const QString &label, const QDateTime &dateTime, QObject *parent = nullptr);
};
