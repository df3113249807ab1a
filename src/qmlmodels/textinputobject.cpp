/*
 * Hands title, message and parent on to the question base class.
 */
#include "qmlmodels/textinputobject.h"

TextInputObject::TextInputObject(const QString &title, const QString &message, QObject *parent)
    : QuestionObject(title, message, parent)
{
}
