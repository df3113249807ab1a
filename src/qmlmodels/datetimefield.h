#pragma once

#include "qmlmodels/genericfield.h"

#include <QDateTime>

class DateTimeField : public GenericField
{
    Q_OBJECT
    LV_WRITABLE_PROPERTY(QDateTime, dateTime)
    // The editor offers a Set button, for an owner that acts on the chosen
    // date only once the user is done picking it.
    LV_WRITABLE_PROPERTY(bool, showSetButton)
    LV_WRITABLE_PROPERTY(bool, showNowButton)

public:
    DateTimeField(const QString &label, const QDateTime &dateTime, QObject *parent = nullptr);

signals:
    void setClicked();
};
