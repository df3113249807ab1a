/*
 * Builds a checkbox row whose starting state is set without a change signal.
 */
#include "qmlmodels/checkboxfield.h"

CheckboxField::CheckboxField(const QString &label, bool checked, QObject *parent)
    : GenericField(label, FT_Checkbox, parent)
    , m_checked(checked)
{
}
