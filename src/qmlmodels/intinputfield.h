#pragma once

#include "qmlmodels/genericfield.h"

// An integer edited with a spin box; the field stores any value it is
// given, the editor applies the limits.
class IntInputField : public GenericField
{
    Q_OBJECT
    LV_WRITABLE_PROPERTY(int, value)
    LV_READONLY_PROPERTY(int, minimum)
    LV_READONLY_PROPERTY(int, maximum)
    LV_READONLY_PROPERTY(int, stepSize)
    LV_READONLY_PROPERTY(QString, appendix)
    LV_READONLY_PROPERTY(bool, editable)

public:
    IntInputField(const QString &label, int value, QObject *parent = nullptr);
};
