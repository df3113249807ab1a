/*
 * Passes label and parent on to the general choice field.
 */
#include "drivers/hero3/hero3comboboxfield.h"

Hero3ComboBoxField::Hero3ComboBoxField(const QString& label, QObject* parent)
    : ComboBoxField(label, parent)
{
}
