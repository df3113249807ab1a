/*
 * Builds a decimal row with limits 0 to 100; with devisor 1000 a value of 1.5 is 1500 in the spin
 * box.
 */
#include "qmlmodels/doubleinputfield.h"

DoubleInputField::DoubleInputField(const QString &label, double value, QObject *parent)
    : GenericField(label, FT_DoubleInput, parent)
    , m_value(value)
    , m_minimum(0.0)
    , m_maximum(100.0)
    , m_stepSize(1.0)
    , m_devisor(1000)
    , m_decimals(3)
    , m_editable(true)
{
}
