/*
 * Builds a choice row as ComboBoxField does, then changes its type to FT_ComboBoxButton, since the
 * base constructor takes no type.
 */
#include "qmlmodels/comboboxbuttonfield.h"

ComboboxButtonField::ComboboxButtonField(const QString &label, const QString &buttonText,
                                         QObject *parent)
    : ComboBoxField(label, parent)
{
    update_buttonText(buttonText);
    update_buttonHighlighted(true);
    update_fieldType(FT_ComboBoxButton);
}
