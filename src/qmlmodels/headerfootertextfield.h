#pragma once

#include "qmlmodels/genericfield.h"

// A two-line text row: the label as header, the footer wrapped below it.
class HeaderFooterTextField : public GenericField
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, footer)

public:
    HeaderFooterTextField(const QString &label, const QString &footer, QObject *parent = nullptr);

Q_SIGNALS:
    void clicked();
};
