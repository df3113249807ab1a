#pragma once

#include "qmlmodels/genericfield.h"

// A decimal number edited with a spin box that holds it as an integer
// scaled by devisor; like IntInputField, the field stores any value.
class DoubleInputField : public GenericField
{
    Q_OBJECT
    LV_WRITABLE_PROPERTY(double, value)
    LV_READONLY_PROPERTY(double, minimum)
    LV_READONLY_PROPERTY(double, maximum)
    LV_READONLY_PROPERTY(double, stepSize)
    LV_READONLY_PROPERTY(int, devisor)
    LV_READONLY_PROPERTY(int, decimals)
    LV_READONLY_PROPERTY(QString, appendix)
    LV_READONLY_PROPERTY(bool, editable)

public:
    DoubleInputField(const QString &label, double value, QObject *parent = nullptr);
};
