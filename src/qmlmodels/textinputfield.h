#pragma once

#include "qmlmodels/genericfield.h"

// A text row, single line or multi-line. With an applyButtonText the
// editor takes the text over only when that button is pressed.
class TextInputField : public GenericField
{
    Q_OBJECT
    LV_WRITABLE_PROPERTY(QString, text)
    LV_WRITABLE_PROPERTY(QString, placeholder)
    LV_WRITABLE_PROPERTY(QString, appendix)
    LV_WRITABLE_PROPERTY(bool, isPassword)
    LV_WRITABLE_PROPERTY(QString, applyButtonText)

public:
    TextInputField(const QString &label, const QString &text, QObject *parent = nullptr);

    void setMultiline(bool multiline);

public Q_SLOTS:
    void clearText();
};
