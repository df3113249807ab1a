/*
 * Builds questions, which start as OK/Cancel ones, and composes texts that put the affected names
 * below the question after a blank line.
 */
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
    // The first few by name, so that a wrong selection shows before Yes.
    constexpr int shownNames = 5;
    QStringList lines = names.mid(0, shownNames);
    // Seven names give five lines and a count of 2; exactly five give no extra line. An empty list
    // leaves nothing after the blank line.
    if (names.size() > shownNames)
        lines << QCoreApplication::translate("QuestionObject", "and %n more", nullptr, int(names.size() - shownNames));
    return naming(question, lines.join(QLatin1Char('\n')));
}
