/*
 * Builds a text row and switches it between single-line and multi-line input by changing its field
 * type.
 */
#include "qmlmodels/textinputfield.h"

TextInputField::TextInputField(const QString &label, const QString &text, QObject *parent)
    : GenericField(label, FT_TextInput, parent)
    , m_text(text)
    , m_isPassword(false)
{
}

void TextInputField::setMultiline(bool multiline)
{
    update_fieldType(multiline ? FT_TextArea : FT_TextInput);
}

void TextInputField::clearText()
{
    set_text(QString());
}
