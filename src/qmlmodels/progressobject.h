#pragma once

#include "qmlmodels/questionobject.h"

// A running action shown with a progress bar and an optional Cancel button.
// The owner emits finished() when the action is over, whatever its outcome.
class ProgressObject : public QuestionObject
{
    Q_OBJECT
    LV_READONLY_PROPERTY(bool, indeterminant)
    LV_READONLY_PROPERTY(bool, cancelable)
    LV_READONLY_PROPERTY(double, progress)
    LV_READONLY_PROPERTY(bool, isCanceled)
    LV_READONLY_PROPERTY(QWidget *, customParent)

public:
    ProgressObject(const QString &title, const QString &message, QObject *parent = nullptr);

Q_SIGNALS:
    void cancel();
    void finished();
    void readyForDelete();
};
