#include "qmlmodels/progressobject.h"

ProgressObject::ProgressObject(const QString &title, const QString &message, QObject *parent)
    : QuestionObject(title, message, parent)
    , m_indeterminant(true)
    , m_cancelable(true)
    , m_progress(0.0)
    , m_isCanceled(false)
{
    // Connected first, so that isCanceled is already set when the owner's
    // handlers of cancel() run.
    connect(this, &ProgressObject::cancel, this, [this] { update_isCanceled(true); });
}
