#include "qmlmodels/questionobject.h"

QuestionObject::QuestionObject(const QString &title, const QString &message, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_message(message)
    , m_questionType(QT_OkCancel)
{
}
