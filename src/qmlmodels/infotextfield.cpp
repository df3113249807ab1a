/*
 * Builds a text row that adds only its type to GenericField.
 */
#include "qmlmodels/infotextfield.h"

InfoTextField::InfoTextField(const QString &label, QObject *parent)
    : GenericField(label, FT_InfoText, parent)
{
}
