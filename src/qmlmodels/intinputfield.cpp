/*
 * Builds an integer row with limits 0 to 100; a starting value outside them is kept.
 */
#include "qmlmodels/intinputfield.h"

IntInputField::IntInputField(const QString &label, int value, QObject *parent)
    : GenericField(label, FT_IntInput, parent)
    , m_value(value)
    , m_minimum(0)
    , m_maximum(100)
    , m_stepSize(1)
    , m_editable(true)
{
}
