#include "qmlmodels/genericfield.h"

namespace {
// Creation numbers across all fields of the process; GUI thread only.
int nextInsertionOrder = 0;
} // namespace

GenericField::GenericField(const QString &label, FieldType fieldType, QObject *parent)
    : QObject(parent)
    , m_fieldType(fieldType)
    , m_label(label)
    , m_enabled(true)
    , m_visible(true)
    , m_insertionOrder(nextInsertionOrder++)
    , m_readonly(false)
    , m_doNotSend(false)
{
}

GenericField::~GenericField()
{
    m_listedIn.ended(this);
}

bool GenericField::matchesSearchPattern(const QString &) const
{
    return false;
}
