#pragma once

#include "qmlmodels/comboboxfield.h"

// A choice box with a button beside it; the button is hidden while its
// text is empty.
class ComboboxButtonField : public ComboBoxField
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, buttonText)
    LV_READONLY_PROPERTY(bool, buttonHighlighted)

public:
    ComboboxButtonField(const QString &label, const QString &buttonText, QObject *parent = nullptr);

Q_SIGNALS:
    void buttonClicked();
};
