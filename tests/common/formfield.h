#pragma once

#include "qmlmodels/genericfield.h"
#include "qmlmodels/genericfieldlist.h"

#include <QString>

// The field of a form with the given label and of the type the test expects;
// null when the form (if any) has none.
template <class Field = GenericField>
Field *fieldLabelled(const GenericFieldList *fields, const QString &label)
{
    if (!fields)
        return nullptr;
    for (GenericField *candidate : fields->items()) {
        auto *field = qobject_cast<Field *>(candidate);
        if (field && field->label() == label)
            return field;
    }
    return nullptr;
}
