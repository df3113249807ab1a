/*
 * Builds a choice row with its own empty list, which also serves as the model, and index -1, so
 * nothing is chosen yet.
 */
#include "qmlmodels/comboboxfield.h"

ComboBoxField::ComboBoxField(const QString &label, QObject *parent)
    : GenericField(label, FT_ComboBox, parent)
    , m_rows(new KeyValueItemList(this))
    , m_currentIndex(-1)
    , m_textRole(QStringLiteral("label"))
    , m_model(m_rows)
{
}

KeyValueItem *ComboBoxField::currentItem() const
{
    if (!m_rows)
        return nullptr;
    KeyValueItem *item = m_rows->at(m_currentIndex);
    // QML takes ownership of a parentless object returned by an invokable method, so the row
    // passes through here first.
    ObjectListModelBase::handOverToQml(item);
    return item;
}
