/*
 * A form row that adds one writable yes/no value to GenericField.
 */
#pragma once

#include "qmlmodels/genericfield.h"

class CheckboxField : public GenericField
{
    Q_OBJECT
    LV_WRITABLE_PROPERTY(bool, checked)

public:
    CheckboxField(const QString &label, bool checked, QObject *parent = nullptr);
};
