#pragma once

#include "qmlmodels/questionobject.h"

// One line of text; the page answers through finished(Result, QString).
class TextInputObject : public QuestionObject
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, inputText)
    LV_READONLY_PROPERTY(QString, placeholder)

public:
    TextInputObject(const QString &title, const QString &message, QObject *parent = nullptr);

Q_SIGNALS:
    void finished(QuestionObject::Result result, const QString &text);
};
