#pragma once

#include "qmlmodels/propertyhelpers.h"

#include <QWidget>

// A question answered with one of two buttons; the page answers through
// finished(Result).
class QuestionObject : public QObject
{
    Q_OBJECT

public:
    enum Result { R_Ok = 0, R_Cancel = 1 };
    Q_ENUM(Result)
    enum QuestionType { QT_OkCancel = 0, QT_YesNo = 1 };
    Q_ENUM(QuestionType)

private:
    LV_READONLY_PROPERTY(QString, title)
    LV_READONLY_PROPERTY(QString, message)
    LV_READONLY_PROPERTY(QuestionType, questionType)
    LV_READONLY_PROPERTY(QWidget *, customParent)

public:
    QuestionObject(const QString &title, const QString &message, QObject *parent = nullptr);

    // A question whose Yes deletes says what goes: the question, then the
    // names, one a line: the first five, and "and N more" for the rest.
    static QString naming(const QString &question, const QString &name);
    static QString namingFiles(const QString &question, const QStringList &names);

Q_SIGNALS:
    void finished(QuestionObject::Result result);
};
