#pragma once

#include "qmlmodels/genericfield.h"

// A read-only line of text.
class InfoTextField : public GenericField
{
    Q_OBJECT

public:
    explicit InfoTextField(const QString &label, QObject *parent = nullptr);
};
