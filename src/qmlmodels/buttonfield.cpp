/*
 * Builds a button row at full width (-1) and not highlighted.
 */
#include "qmlmodels/buttonfield.h"

ButtonField::ButtonField(const QString &label, QObject *parent)
    : GenericField(label, FT_Button, parent)
    , m_buttonWidth(-1)
    , m_highlighted(false)
{
}
