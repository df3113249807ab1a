#include "qmlmodels/questionobject.h"

#include <QCoreApplication>

QuestionObject::QuestionObject(const QString &title, const QString &message, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_message(message)
    , m_questionType(QT_OkCancel)
{
}

QString QuestionObject::naming(const QString &question, const QString &name)
{
    return question + QStringLiteral("\n\n") + name;
}

QString QuestionObject::namingFiles(const QString &question, const QStringList &names)
{
    if (names.size() == 1)
        return naming(question, names.constFirst());
    return naming(question, QCoreApplication::translate("QuestionObject", "%n files", nullptr, int(names.size())));
}
