#include "qmlmodels/keyvalueitem.h"

namespace {
// Creation numbers across all rows of the process; GUI thread only.
int nextInsertionOrder = 0;
} // namespace

KeyValueItem::KeyValueItem(const QString &label, const QVariant &value, QObject *parent)
    : QObject(parent)
    , m_label(label)
    , m_value(value)
    , m_insertionOrder(nextInsertionOrder++)
{
}

KeyValueItem::~KeyValueItem()
{
    m_listedIn.ended(this);
}
